#pragma once
// The local folders of one scenario, all below one scratch folder so that a name
// that leads out of the destination lands somewhere the check can see:
//   <root>/outside/above/box/destination   box holds the destination and nothing else;
//                                          a name climbing one or two levels lands in
//                                          box or above
//   <root>/work/referents, temp, program   the referents folder, the working temp
//                                          folder and the folder beside the program

#include <QTemporaryDir>

#include <filesystem>

namespace talvo::testing_support {

class TScenarioPlaces {
public:
    TScenarioPlaces();

    std::filesystem::path Root() const { return scratch_.path().toStdString(); }
    std::filesystem::path Outside() const { return Root() / "outside"; }
    std::filesystem::path Box() const { return Outside() / "above" / "box"; }
    std::filesystem::path Destination() const { return Box() / "destination"; }
    std::filesystem::path Referents() const { return Root() / "work" / "referents"; }
    std::filesystem::path Temp() const { return Root() / "work" / "temp"; }
    std::filesystem::path Program() const { return Root() / "work" / "program"; }

private:
    QTemporaryDir scratch_; // removed with everything in it
};

} // namespace talvo::testing_support
