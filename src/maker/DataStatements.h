#pragma once
// The `data` statements of an application source: the data commands' remembered settings (the
// ranges they offer, the sort keys, the query's last operation, the data tables) that a program
// ships in its worksheet state, one statement a setting, and their listing back.
#include <string>
#include <string_view>

#include "data/DataSettings.h"

namespace sheetrun::maker {

// Applies `data NAME VALUE`; false with the problem when the name or the value is not one.
bool ApplyDataStatement(std::string_view name, std::string_view value, data::DataSettings& settings,
                        std::string& problem);
// The statements that give these settings, one line each, for what differs from none.
std::string ListDataStatements(const data::DataSettings& settings);

}  // namespace sheetrun::maker
