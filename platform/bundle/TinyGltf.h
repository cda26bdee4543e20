#pragma once

// The glTF library as this module uses it: no image codecs (textures are PNG members of the
// bundle, decoded by Texture2D) and no file access of its own (a bundle's glTF members are
// self-contained; the builder supplies file callbacks limited to the source folder).
#ifndef TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#ifndef TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#endif
#ifndef TINYGLTF_NO_FS
#define TINYGLTF_NO_FS
#endif

// The library uses file streams in its writer even without file access of its own, and
// does not include them itself.
// clang-format off
#include <fstream>
#include <tiny_gltf.h>
// clang-format on
