// The pictures of the README, each made by one function that sets up its own
// scene and saves one window to the PNG file it is given. A window family
// lists its pictures in a file of its own:
//
//     namespace {
//     void techPage(const QString& file) { ... grab().save(file); }
//     const screenshots::Picture pictures[] = {{"tech-page", techPage}};
//     }
#pragma once

#include <QString>
#include <vector>

namespace screenshots {

using MakePicture = void (*)(const QString& file);

// Registers itself under `name` (the file name without .png) when it is made.
struct Picture {
    Picture(const char* name, MakePicture make);
    const char* name;
    MakePicture make;
};

// Every registered picture, in the order of registration.
const std::vector<const Picture*>& allPictures();

} // namespace screenshots
