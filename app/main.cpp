/*
 * Turns the command line into one of two runs: a check of the content files that never makes the
 * game, or the game itself, whose Run result becomes the exit code.
 */
#include "app/GameApp.h"

#include "engine/content/ContentLoader.h"

// On Android, SDL's own Java activity starts the game through SDL_main, which this names main.
#include <SDL.h>

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    // Missing options without an error text still print the usage but exit with 0; a parse error
    // exits with 2, distinct from the 1 of failed validation.
    if (!options) {
        if (!error.empty()) std::cerr << "truckgame: " << error << "\n";
        std::cerr << app::Usage();
        return error.empty() ? 0 : 2;
    }
    if (options->validate) {
        app::RegisterAllTypes();
        eng::ContentLoader loader(eng::ContentRoot(options->contentDir));
        const auto errors = loader.ValidateAll();
        for (const auto& e : errors) std::cerr << e << "\n";
        std::cout << "content: " << (errors.empty() ? "all files valid" : std::to_string(errors.size()) + " bad file(s)") << "\n";
        return errors.empty() ? 0 : 1;
    }
    app::GameApp game(*options);
    return game.Run();
}
