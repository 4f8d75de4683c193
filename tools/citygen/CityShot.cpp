// Looks at a scene through a real GL driver and saves the picture:
//   cityshot SCENE OUT.png [x y z pitch yaw]
// The optional pose replaces the main camera's. Run it under a display (or
// tests/engine/render/with_xvfb.sh); docs/city.md has the two views of the city.
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/world/CityTypes.h"
#include "game/world/WorldTypes.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 8) {
        std::cerr << "usage: cityshot SCENE OUT.png [x y z pitch yaw]\n";
        return 2;
    }
    eng::RegisterRenderTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterPathTypes();
    RegisterGameCityTypes();
    RegisterGameWorldTypes();  // the loops' spawn seeders and the parking slots
    std::string error;
    eng::WindowOptions options;
    options.title = "cityshot";
    options.resizable = false;
    options.highDpi = false;
    options.vsync = false;
    auto window = eng::Window::Create(options, error);
    if (!window) {
        std::cerr << "cityshot: no window: " << error << "\n";
        return 1;
    }
    eng::QualitySettings::Get().shadowDistance = 250;
    eng::World world;
    eng::ContentLoader(eng::ContentRoot()).Install(world);
    if (!world.LoadSceneNow(argv[1], &error)) {
        std::cerr << "cityshot: " << error << "\n";
        return 1;
    }
    if (argc == 8) {
        eng::Camera* camera = eng::Camera::Main(world);
        if (!camera) {
            std::cerr << "cityshot: the scene has no camera\n";
            return 1;
        }
        camera->transform().SetPosition({std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])});
        camera->transform().SetEulerAngles({static_cast<float>(std::atof(argv[6])), static_cast<float>(std::atof(argv[7])), 0});
    }
    auto renderer = eng::RenderSystem::Create(world, *window, error);
    if (!renderer) {
        std::cerr << "cityshot: " << error << "\n";
        return 1;
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60);
        window->Swap();
    }
    world.Step(1.0f / 60);
    const eng::RenderStats& s = renderer->stats();
    std::cout << "draw calls " << s.drawCalls << ", triangles " << s.triangles << ", static batches " << s.staticBatches
              << "\n";
    return renderer->Screenshot(argv[2]) ? 0 : 1;
}
