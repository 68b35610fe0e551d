// A program that only starts: linked with what plotvue-export is linked
// with (the system's shared C++ runtime, FreeType, libpng and zlib), it
// exits at once. bench-export.sh times it next to the converter, so that the
// converter's figures can be read as "start-up plus our own work".
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <zlib.h>

#include <string>

int main(int argc, char** argv)
{
    // Never taken; it makes the linker keep each library.
    if (argc > 1000) {
        FT_Library library;
        FT_Init_FreeType(&library);
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        z_stream stream{};
        deflateInit(&stream, 6);
        return static_cast<int>(std::string(argv[0]).size());
    }
    return 0;
}
