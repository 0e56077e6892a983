// pngprobe -- pixels of a PNG picture, as xprobe reads them from a window, so
// that a rendered SVG can be set beside the window it shows.
//   pngprobe FILE X Y [X Y ...]  prints each pixel's colour as #RRGGBB, or
//                                "outside" for a point beyond the picture

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: pngprobe FILE X Y [X Y ...]\n");
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "pngprobe: %s: %s\n", argv[1], image.message);
        return 2;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "pngprobe: %s: %s\n", argv[1], image.message);
        return 2;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::printf("outside\n");
            continue;
        }
        const png_byte* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        std::printf("#%02X%02X%02X\n", p[0], p[1], p[2]);
    }
    return 0;
}
