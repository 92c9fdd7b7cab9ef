#include "lists/pending_save.h"

#include "lists/content_digest.h"
#include "util/file_io.h"
#include "util/integer_text.h"
#include "util/path_text.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace lists {

namespace {

// A rename as the record holds it: five fields, each ended by a byte 0, which no path holds. The
// list file as its writer named it, the temporary file and the file the rename replaces, all
// absolute so that a reader started elsewhere finds them; then the digests of the replaced file's
// content before and after ("-" for no file), so that a reader can tell how far the renames got
// and whether anything else wrote the files since.
struct Rename {
    std::string listFile;
    std::string temporary;
    std::string target;
    std::string oldDigest;
    std::string newDigest;
    bool pending = false; // the temporary file is still to be renamed
};

constexpr std::size_t FieldsPerRename = 5;

std::string RecordPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / PendingSaveFileName);
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(util::PathOf(path), ec);
    return util::TextOf((ec ? util::PathOf(path) : absolute).lexically_normal());
}

std::string DigestText(const std::string& path) {
    const std::optional<std::uint64_t> digest = DigestOfFile(path);
    return digest ? std::to_string(*digest) : "-";
}

// The renames recorded beside `itemPath`, each marked pending or done. None when there is no
// record, or when the files no longer hold what it says: another program wrote them since.
std::vector<Rename> ReadRecord(const std::string& itemPath, bool& stale) {
    stale = false;
    const std::string path = RecordPath(itemPath);
    std::string bytes;
    try {
        if (!util::FileExists(path)) {
            return {};
        }
        bytes = util::ReadFileBytes(path);
    } catch (const std::exception&) {
        return {};
    }
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
         start = end + 1) {
        fields.push_back(bytes.substr(start, end - start));
    }
    std::vector<Rename> renames;
    for (std::size_t k = 0; k + FieldsPerRename <= fields.size(); k += FieldsPerRename) {
        Rename rename{fields[k], fields[k + 1], fields[k + 2], fields[k + 3], fields[k + 4]};
        const std::string now = DigestText(rename.target);
        rename.pending = now == rename.oldDigest && util::FileExists(rename.temporary);
        if (!rename.pending && now != rename.newDigest) {
            stale = true;
        }
        renames.push_back(std::move(rename));
    }
    return renames;
}

} // namespace

PendingSave::PendingSave(const std::string& itemPath) {
    bool stale = false;
    for (Rename& rename : ReadRecord(itemPath, stale)) {
        if (rename.pending && !stale) {
            m_renames.emplace_back(std::move(rename.listFile), std::move(rename.temporary));
        }
    }
}

std::string PendingSave::fileToRead(const std::string& path) const {
    if (m_renames.empty()) {
        return path;
    }
    const std::string wanted = Absolute(path);
    for (const auto& [listFile, temporary] : m_renames) {
        if (listFile == wanted) {
            return temporary;
        }
    }
    return path;
}

void CommitTogether(const std::string& itemPath,
                    const std::vector<util::AtomicFileWriter*>& writers,
                    const std::function<void(std::size_t)>& committed) {
    std::string record;
    std::size_t renamed = 0;
    for (util::AtomicFileWriter* writer : writers) {
        writer->complete();
        if (writer->replacesByRename()) {
            for (const std::string& field :
                 {Absolute(writer->path()), Absolute(writer->temporaryPath()),
                  Absolute(writer->targetPath()), DigestText(writer->targetPath()),
                  DigestText(writer->temporaryPath())}) {
                record += field;
                record += '\0';
            }
            ++renamed;
        }
    }
    // A single rename is whole by itself.
    const bool recorded = renamed > 1;
    if (recorded) {
        util::ReplaceFile(RecordPath(itemPath), record);
    }
    try {
        for (const bool byRename : {true, false}) {
            for (std::size_t k = 0; k < writers.size(); ++k) {
                if (writers[k]->replacesByRename() == byRename) {
                    writers[k]->commit();
                    committed(k);
                }
            }
        }
    } catch (...) {
        if (recorded) {
            util::RemoveFile(RecordPath(itemPath));
        }
        throw;
    }
    if (recorded) {
        util::RemoveFile(RecordPath(itemPath));
    }
}

void FinishPendingSave(const std::string& itemPath) {
    bool stale = false;
    const std::vector<Rename> renames = ReadRecord(itemPath, stale);
    if (renames.empty()) {
        return;
    }
    if (stale) {
        // The files were written since: what they hold stays, the new content goes.
        util::RemoveFile(RecordPath(itemPath));
        for (const Rename& rename : renames) {
            util::RemoveFile(rename.temporary);
        }
        return;
    }
    for (const Rename& rename : renames) {
        if (!rename.pending) {
            continue;
        }
        std::error_code ec;
        std::filesystem::rename(util::PathOf(rename.temporary), util::PathOf(rename.target), ec);
        if (ec) {
            throw std::runtime_error("Cannot create file \"" + rename.target + "\". " +
                                     ec.message());
        }
    }
    util::RemoveFile(RecordPath(itemPath));
}

} // namespace lists
