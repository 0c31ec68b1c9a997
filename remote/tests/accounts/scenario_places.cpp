/*
 * Makes the destination, referents, temp and program folders on construction, with every parent
 * folder they need below the scratch folder.
 */
#include "scenario_places.h"

namespace talvo::testing_support {

TScenarioPlaces::TScenarioPlaces()
{
    for (const auto &folder : {Destination(), Referents(), Temp(), Program()})
        std::filesystem::create_directories(folder);
}

} // namespace talvo::testing_support
