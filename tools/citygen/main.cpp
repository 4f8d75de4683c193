// Remakes the city: citygen CONTENT_DIR writes templates/world/City.json and
// data/missions.json below it (see docs/city.md).
#include "tools/citygen/CityContent.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: citygen CONTENT_DIR\n";
        return 2;
    }
    try {
        const auto files = citygen::GenerateCityContent();
        citygen::WriteContent(files, argv[1]);
        for (const auto& f : files) std::cout << f.path << ": " << f.text.size() << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << "citygen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
