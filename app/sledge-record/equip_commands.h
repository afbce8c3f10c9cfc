#pragma once
// The garage's equipment rules from the command line, on the record already loaded: equip a
// detail into a slot, upgrade a detail. Each answers "" when done, or why the rules refused;
// a refusal changes nothing.
#include <string>

namespace sledge_record {

// DETAIL is a digit, or "n" to empty the slot.
std::string EquipCommand(const std::string& slot, const std::string& detail);
std::string UpgradeCommand(const std::string& detail);

}  // namespace sledge_record
