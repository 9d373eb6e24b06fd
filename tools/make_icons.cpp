// Draws Quelvo's icons: the application's (a glider on a grid of cells) and that of its
// field files (a page with a glider on it). Each is written as a scalable SVG and as
// PNGs of the sizes a Linux desktop asks for, from one description of its shapes, so
// the two forms cannot drift apart. The PNGs are drawn with 4 x 4 samples a pixel.
//
//   make_icons <output folder>
// writes quelvo.svg, application-x-quelvo-field.svg and quelvo-<size>.png,
// application-x-quelvo-field-<size>.png for every size.
//
//   make_icons --window-icon <source file>
// writes the application's icon in the sizes a window carries as a C++ source that
// the program is built with, so that its windows show the icon wherever it runs
// from (the build tree as much as an installed tree).

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Color {
    unsigned char r, g, b;
};

// The program's own colours, a little deepened so they hold at 16 pixels.
constexpr Color kTile = { 0x34, 0x44, 0x66 };
constexpr Color kEmpty = { 0xcc, 0xcc, 0xff };
constexpr Color kLife = { 0xe8, 0x4a, 0x5f };
constexpr Color kPage = { 0xfb, 0xfb, 0xf4 };
constexpr Color kFold = { 0xc9, 0xc9, 0xbd };
constexpr Color kEdge = { 0x6b, 0x6b, 0x60 };

// Shapes in a square of side 1, painted in order; each is opaque.
struct Shape {
    enum Kind { RoundedRect, Polygon } kind = RoundedRect;
    Color color = {};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0;
    std::vector<std::pair<float, float>> points;

    bool Covers(float x, float y) const
    {
        return kind == RoundedRect ? InRoundedRect(x, y) : InPolygon(x, y);
    }

private:
    bool InRoundedRect(float x, float y) const
    {
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        float cx = std::clamp(x, x0 + radius, x1 - radius);
        float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    }
    bool InPolygon(float x, float y) const
    {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            auto [xi, yi] = points[i];
            auto [xj, yj] = points[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    }
};

Shape Rect(float x0, float y0, float x1, float y1, float radius, Color color)
{
    Shape shape;
    shape.color = color;
    shape.x0 = x0;
    shape.y0 = y0;
    shape.x1 = x1;
    shape.y1 = y1;
    shape.radius = radius;
    return shape;
}

Shape Polygon(std::vector<std::pair<float, float>> points, Color color)
{
    Shape shape;
    shape.kind = Shape::Polygon;
    shape.color = color;
    shape.points = std::move(points);
    return shape;
}

// The glider as it stands in a grid of cells, column and row.
bool IsGliderCell(int column, int row, int offset)
{
    static const int cells[][2] = { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
    for (const auto& cell : cells) {
        if (cell[0] + offset == column && cell[1] + offset == row)
            return true;
    }
    return false;
}

// A grid of count x count cells filling [left, left + side] across and down, the
// glider in its middle three.
void AddGrid(std::vector<Shape>& shapes, float left, float top, float side, int count)
{
    float pitch = side / count;
    float gap = pitch * 0.14f;
    for (int row = 0; row < count; row++) {
        for (int column = 0; column < count; column++) {
            bool live = IsGliderCell(column, row, (count - 3) / 2);
            float x = left + column * pitch + gap / 2;
            float y = top + row * pitch + gap / 2;
            shapes.push_back(
                Rect(x, y, x + pitch - gap, y + pitch - gap, pitch * 0.12f, live ? kLife : kEmpty));
        }
    }
}

// Small sizes show only the glider's own three by three cells, so each cell keeps a
// few pixels.
std::vector<Shape> AppIcon(int size)
{
    std::vector<Shape> shapes;
    shapes.push_back(Rect(0.04f, 0.04f, 0.96f, 0.96f, 0.18f, kTile));
    AddGrid(shapes, 0.14f, 0.14f, 0.72f, size > 0 && size <= 24 ? 3 : 5);
    return shapes;
}

std::vector<Shape> FileIcon(int)
{
    std::vector<Shape> shapes;
    const float left = 0.14f, top = 0.04f, right = 0.86f, bottom = 0.96f, fold = 0.24f;
    const float line = 0.035f;
    shapes.push_back(Polygon({ { left, top }, { right - fold, top }, { right, top + fold },
                                 { right, bottom }, { left, bottom } },
        kEdge));
    shapes.push_back(Polygon(
        { { left + line, top + line }, { right - fold, top + line }, { right - line, top + fold },
            { right - line, bottom - line }, { left + line, bottom - line } },
        kPage));
    shapes.push_back(Polygon(
        { { right - fold, top }, { right - fold, top + fold }, { right, top + fold } }, kFold));
    AddGrid(shapes, 0.24f, 0.38f, 0.52f, 3);
    return shapes;
}

std::string Hex(Color c)
{
    char text[8];
    snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Svg(const std::vector<Shape>& shapes)
{
    const float unit = 256;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    char element[512];
    for (const Shape& shape : shapes) {
        if (shape.kind == Shape::RoundedRect) {
            snprintf(element, sizeof element,
                "  <rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" "
                "fill=\"%s\"/>\n",
                shape.x0 * unit, shape.y0 * unit, (shape.x1 - shape.x0) * unit,
                (shape.y1 - shape.y0) * unit, shape.radius * unit, Hex(shape.color).c_str());
            svg += element;
            continue;
        }
        svg += "  <polygon points=\"";
        for (size_t i = 0; i < shape.points.size(); i++) {
            snprintf(element, sizeof element, "%s%.2f,%.2f", i > 0 ? " " : "",
                shape.points[i].first * unit, shape.points[i].second * unit);
            svg += element;
        }
        svg += "\" fill=\"" + Hex(shape.color) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

// Each pixel takes the colour of the topmost shape under each of its samples; where no
// shape lies it is transparent.
std::vector<unsigned char> Render(const std::vector<Shape>& shapes, int size)
{
    constexpr int kSamples = 4;
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; py++) {
        for (int px = 0; px < size; px++) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    float x = (px + (sx + 0.5f) / kSamples) / size;
                    float y = (py + (sy + 0.5f) / kSamples) / size;
                    const Shape* top = nullptr;
                    for (const Shape& shape : shapes) {
                        if (shape.Covers(x, y))
                            top = &shape;
                    }
                    if (top == nullptr)
                        continue;
                    r += top->color.r;
                    g += top->color.g;
                    b += top->color.b;
                    covered += 1;
                }
            }
            unsigned char* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            if (covered > 0) {
                out[0] = static_cast<unsigned char>(std::lround(r / covered));
                out[1] = static_cast<unsigned char>(std::lround(g / covered));
                out[2] = static_cast<unsigned char>(std::lround(b / covered));
            }
            out[3] = static_cast<unsigned char>(std::lround(255 * covered / (kSamples * kSamples)));
        }
    }
    return rgba;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int size)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!written)
        fprintf(stderr, "make_icons: %s: %s\n", path.c_str(), image.message);
    return written;
}

// The pixels as 0xAARRGGBB words, the form the desktop's window icons take, with
// the images registered with the display kit before main() runs.
std::string WindowIconSource(const int* sizes, int count)
{
    std::string source
        = "// Drawn by tools/make_icons from the application icon's shapes; not to be "
          "edited.\n#include <WindowIcon.h>\n\nnamespace {\n\n";
    char word[16];
    for (int i = 0; i < count; i++) {
        int size = sizes[i];
        std::vector<unsigned char> rgba = Render(AppIcon(size), size);
        source += "const uint32 kIcon" + std::to_string(size) + "[] = {";
        for (size_t pixel = 0; pixel < rgba.size() / 4; pixel++) {
            const unsigned char* p = &rgba[pixel * 4];
            snprintf(word, sizeof word, "0x%02x%02x%02x%02x,", p[3], p[0], p[1], p[2]);
            source += pixel % 8 == 0 ? "\n    " : " ";
            source += word;
        }
        source += "\n};\n\n";
    }
    source += "const WindowIcon::Image kImages[] = {\n";
    for (int i = 0; i < count; i++) {
        std::string size = std::to_string(sizes[i]);
        source += "    { " + size + ", kIcon" + size + " },\n";
    }
    source += "};\n\n[[maybe_unused]] const bool sInstalled = (WindowIcon::Set(kImages, "
        + std::to_string(count) + "), true);\n\n} // namespace\n";
    return source;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--window-icon") {
        const int windowSizes[] = { 16, 32, 48, 64, 128 };
        if (!WriteText(argv[2], WindowIconSource(windowSizes, 5))) {
            fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        fprintf(stderr,
            "usage: make_icons <output folder>\n       make_icons --window-icon <source file>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int sizes[] = { 16, 32, 48, 64, 128, 256 };
    struct Icon {
        const char* name;
        std::vector<Shape> (*shapes)(int size);
    };
    const Icon icons[] = { { "quelvo", AppIcon }, { "application-x-quelvo-field", FileIcon } };
    for (const Icon& icon : icons) {
        if (!WriteText(folder + "/" + icon.name + ".svg", Svg(icon.shapes(0)))) {
            fprintf(stderr, "make_icons: cannot write %s.svg\n", icon.name);
            return 1;
        }
        for (int size : sizes) {
            std::string path = folder + "/" + icon.name + "-" + std::to_string(size) + ".png";
            if (!WritePng(path, Render(icon.shapes(size), size), size))
                return 1;
        }
    }
    return 0;
}
