/*
 * Reports the headers of a picture as aligned text or as one JSON object. The command reads the
 * picture once, and the header test given to that read decides whether the pixels are decoded too.
 * When they are, the transparent ones are counted before either form is printed. The form then
 * depends on which header is present: PNG, BMP, or neither, which stands for a 0-byte file.
 */
#include "cli/info_command.h"

#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/load_list_table.h"
#include "cli/picture_input.h"
#include "cli/transparent_pixels.h"
#include "util/file_io.h"

#include <cstdio>
#include <optional>

namespace cli {

namespace {

// Whether the headers let pixels be fully transparent: an alpha channel or a transparency chunk
// of a PNG, an alpha mask of a BMP.
bool MayBeTransparent(const PictureHeader& picture) {
    // A 0-byte file has neither header, so the answer for it is no. A BMP counts by its alpha
    // mask, whatever its bits per pixel: a mask of 0xFF000000 says yes, a mask of 0 says no.
    return (picture.png && picture.png->alpha) || (picture.bmp && picture.bmp->alphaMask != 0);
}

std::string HexMask(std::uint32_t mask) {
    char text[16];
    // Always eight digits, so a mask of 0xFF00 reads "0x0000FF00"; with the closing zero that is
    // 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "0x%08X", mask);
    return text;
}

// The shape is documented with the command's --json option.
void PrintJson(std::ostream& out, const std::string& name, const PictureHeader& picture,
               const mapgen::TransparentPixelCount& transparent) {
    const nlohmann::json transparentPixels = transparent.pixels;
    // The PNG object is complete in one step and returns; what follows deals with a BMP or a
    // 0-byte file.
    if (const auto& png = picture.png) {
        PrintJsonDocument(out, {{"file", name},
                                {"format", "png"},
                                {"width", png->width},
                                {"height", png->height},
                                {"bits", png->bitDepth},
                                {"colorType", png->colorType},
                                {"alpha", png->alpha},
                                {"interlaced", png->interlaced},
                                {"transparent", transparentPixels}});
        return;
    }
    const auto& header = picture.bmp;
    // As it stands this is the whole document of a 0-byte file: a null header and a size of 0 by
    // 0. A header replaces those three values and adds the remaining keys, so a reader must not
    // expect "bits" or "transparent" when "header" is null.
    nlohmann::json document{
        {"file", name}, {"format", "bmp"}, {"header", nullptr}, {"width", 0}, {"height", 0}};
    if (header) {
        document["header"] = {{"kind", image::BmpHeaderKindName(header->headerKind)},
                              {"size", header->headerSize}};
        document["width"] = header->width;
        document["height"] = header->height;
        document["bits"] = header->bitsPerPixel;
        document["compression"] = image::BmpCompressionName(header->compression);
        document["colors"] = header->colorTableEntries;
        document["rowOrder"] = header->topDown ? "top-down" : "bottom-up";
        document["transparent"] = transparentPixels;
    }
    PrintJsonDocument(out, document);
}

} // namespace

// The list options are accepted with every picture, but they matter only to the text form of a
// picture whose pixels are decoded.
InfoCommand::InfoCommand(CLI::App& parent)
    : Command(parent, "info", "Show the header of a BMP or PNG picture as the program reads it") {
    addPictureArgument(m_picture);
    m_lists.addTo(app());
    app().add_flag("--json", m_json,
                   "A JSON object: file, format (\"bmp\" or \"png\"), width, height; for a BMP "
                   "header (null for a 0-byte file, or kind and size) and, with a header, bits, "
                   "compression, colors, rowOrder and transparent; for a PNG bits, colorType, "
                   "alpha (present), interlaced and transparent (the pixels of alpha 0)");
}

int InfoCommand::execute(const Context& context) {
    // Only a picture that may hold transparent pixels is decoded, and the lists read for it.
    const PictureContents contents = ReadPicture(m_picture, context.environment, MayBeTransparent);
    const PictureHeader& picture = contents.header;
    std::ostream& out = context.out;
    // Standard input has no path to complete, so it gets a fixed wording in both forms.
    const std::string name =
        m_picture == StandardInputPicture ? "standard input" : util::FullPath(m_picture);
    mapgen::TransparentPixelCount transparent;
    // Stays empty unless the pixels were decoded, so the PNG text can print it without a test of
    // its own.
    std::string transparentLine;
    if (contents.pixels) {
        // The JSON form prints only the number of pixels, not what becomes of them, so an empty
        // table serves and no list is read for it.
        const mapgen::ColorItemTable table =
            m_json ? mapgen::ColorItemTable{} : LoadListTable(m_lists, context.environment).table;
        transparent = mapgen::CountTransparentPixels(*contents.pixels, table);
        // One pixel gives "1 pixel" and then its fate under the convert mode; none gives just "0
        // pixels", as there is no fate to tell.
        transparentLine =
            "Transparent:  " + std::to_string(transparent.pixels) +
            (transparent.pixels == 1 ? " pixel" : " pixels") +
            (transparent.pixels == 0
                 ? std::string()
                 : ", " + TransparentPixelsFate(transparent, mapgen::TransparentMode::Convert) +
                       "; convert --transparent skip makes no tile for them") +
            '\n';
    }
    if (m_json) {
        PrintJson(out, name, picture, transparent);
        return ExitSuccess;
    }
    if (const auto& png = picture.png) {
        out << "File:         " << name << '\n'
            << "Format:       PNG\n"
            << "Width:        " << png->width << '\n'
            << "Height:       " << png->height << '\n'
            << "Bits:         " << png->bitDepth << " a sample\n"
            << "Colour type:  " << png->colorType << '\n'
            << "Alpha:        "
            << (png->alpha ? "present: a pixel of alpha 0 is fully transparent, others opaque"
                           : "none")
            << '\n'
            << "Interlaced:   " << (png->interlaced ? "yes" : "no") << '\n'
            << transparentLine;
        return ExitSuccess;
    }
    const std::optional<image::BmpInfo>& header = picture.bmp;
    // With the PNG case gone, a missing BMP header means a 0-byte file. This must come before the
    // header is dereferenced below.
    if (!header) {
        out << "File:         " << name << '\n'
            << "Header:       none; a 0-byte file reads as an empty picture\n"
            << "Width:        0\n"
            << "Height:       0\n";
        return ExitSuccess;
    }
    const image::BmpInfo& info = *header;
    out << "File:         " << name << '\n'
        << "Header:       " << image::BmpHeaderKindName(info.headerKind) << ", " << info.headerSize
        << " bytes\n"
        << "Width:        " << info.width << '\n'
        << "Height:       " << info.height << '\n'
        << "Bits:         " << info.bitsPerPixel << '\n'
        << "Compression:  " << image::BmpCompressionName(info.compression) << '\n'
        << "Colours:      " << info.colorTableEntries << '\n'
        << "Row order:    " << (info.topDown ? "top-down" : "bottom-up") << '\n';
    // The same condition by which MayBeTransparent asks for the pixels of a BMP, so the line of
    // the count is printed just where a mask made it worth counting.
    if (info.alphaMask != 0) {
        out << "Alpha mask:   " << HexMask(info.alphaMask) << '\n' << transparentLine;
    }
    return ExitSuccess;
}

} // namespace cli
