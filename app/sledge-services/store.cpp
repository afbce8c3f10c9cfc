/*
 * Picks the storage back end from the form of the database string, a PostgreSQL URI or else a
 * SQLite path, and renders that string for logs without its secrets.
 */
#include "app/sledge-services/store.h"

#include <libpq-fe.h>

#include <memory>

namespace services {

bool IsPostgresUri(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<Store> OpenStore(const std::string& db) {
    return IsPostgresUri(db) ? OpenPostgresStore(db) : OpenSqliteStore(db);
}

std::string DescribeDb(const std::string& db) {
    if (!IsPostgresUri(db)) return db;
    // Rebuilt from the parsed options, so that nothing but these four can slip into a log.
    char* error = nullptr;
    // Null when the URI cannot be parsed.
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(db.c_str(), &error), &PQconninfoFree);
    PQfreemem(error);  // its text may quote the URI
    if (!options) return "postgresql://(an unreadable connection URI)";
    std::string user, host, port, name;
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        // Options that are neither given nor defaulted have a null value, which must not reach
        // std::string.
        if (!o->val) continue;
        const std::string key = o->keyword;
        if (key == "user") user = o->val;
        if (key == "host") host = o->val;
        if (key == "port") port = o->val;
        if (key == "dbname") name = o->val;
    }
    std::string text = "postgresql://";
    if (!user.empty()) text += user + "@";
    // A host with a slash is a socket directory; brackets keep it apart from the database name.
    text += host.find('/') == std::string::npos ? host : "[" + host + "]";
    if (!port.empty()) text += ":" + port;
    return text + "/" + name;
}

}  // namespace services
