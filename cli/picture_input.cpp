/*
 * Loads the picture that a command's argument names, whole or headers first. Both ways of reading
 * share two steps: PictureFile turns the argument into the file to read, and NamingFailures turns
 * a decoder's error into a PictureFailure that starts with PictureName's text.
 */
#include "cli/picture_input.h"

#include "cli/picture_failure.h"
#include "cli/terminal_text.h"
#include "image/bmp_error.h"
#include "image/picture_file.h"
#include "image/png_error.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

namespace {

// What `read` gives, its decoder's failures as PictureFailure. Failures to open or read the file
// pass as they are: they name the file themselves.
template <typename Read> auto NamingFailures(const std::string& picture, Read read) {
    // Both decoders' errors leave as one type, so a caller need not know which format the file
    // had.
    try {
        return read();
    } catch (const image::BmpError& e) {
        throw PictureFailure(PictureName(picture), e.what());
    } catch (const image::PngError& e) {
        throw PictureFailure(PictureName(picture), e.what());
    }
}

} // namespace

std::string PictureName(const std::string& picture) {
    // A file name may hold control bytes, which a terminal would act on if they were printed raw.
    return picture == StandardInputPicture ? "standard input" : EscapeControlBytes(picture);
}

std::string PictureFile(const std::string& picture, const Environment& environment) {
    return picture == StandardInputPicture ? environment.standardInput : picture;
}

image::Bitmap LoadPicture(const std::string& picture, const Environment& environment) {
    return NamingFailures(picture, [&] {
        // The file is opened by the argument as given; PictureName's text is for messages and,
        // once escaped, may no longer name the file.
        return image::LoadPictureFile(PictureFile(picture, environment), image::Transparency::Keep);
    });
}

image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment) {
    image::Bitmap bitmap = LoadPicture(picture, environment);
    // Tested outside NamingFailures: the picture did decode, so this is a plain runtime_error with
    // the full path.
    if (bitmap.isEmpty()) {
        throw std::runtime_error(
            picture == StandardInputPicture
                ? std::string("The picture on standard input has no pixels to convert")
                : "The picture \"" + util::FullPath(picture) + "\" has no pixels to convert");
    }
    return bitmap;
}

PictureContents ReadPicture(const std::string& picture, const Environment& environment,
                            const std::function<bool(const PictureHeader&)>& withPixels) {
    // The callback runs inside the wrapper too, so a decoder error thrown from withPixels would
    // also carry this picture's name.
    return NamingFailures(picture, [&] {
        return image::ReadPictureFile(PictureFile(picture, environment), image::Transparency::Keep,
                                      withPixels);
    });
}

} // namespace cli
