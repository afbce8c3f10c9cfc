#pragma once
// Player tokens: 32 random bytes from the operating system, written as 64 hex digits. The
// server keeps only their SHA-256 (tokens are long random strings, so a plain hash suffices);
// a token itself is never stored nor logged.
#include <string>
#include <string_view>

namespace services {

std::string NewToken();
std::string HashToken(std::string_view token);
bool LooksLikeToken(std::string_view text);  // the shape only; says nothing of validity

}  // namespace services
