#include "util/atomic_file_writer.h"

#include "util/atomic_file_writer_system.h"
#include "util/file_descriptor.h"
#include "util/file_io.h"

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace util {

namespace sys = atomic_file_writer_system;

namespace {

// A file to be synced is handed to the disk in pieces of this size as it is written, so that the
// sync at the end waits for the last piece rather than for the whole file.
constexpr std::uint64_t WriteBackPieceBytes = std::uint64_t{8} << 20;

// How much of a temporary file kept elsewhere is copied into its target at a time.
constexpr std::size_t CopyPieceBytes = std::size_t{1} << 20;

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". " +
                             SystemReason(error));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability)
    : m_path(path), m_target(sys::FinalTarget(path)), m_durability(durability) {
    const sys::TargetKind kind = sys::CheckTarget(m_path, m_target);
    if (kind == sys::TargetKind::Other) {
        m_fd = sys::OpenInPlace(m_path, m_target, m_pipe);
        m_durability = Durability::Unsynced; // a device or a pipe has nothing to sync
        return;
    }
    const bool exists = kind == sys::TargetKind::RegularFile;
    if (exists && sys::FolderKeepsFile(m_target)) {
        openElsewhere(EACCES);
        return;
    }
    int error = 0;
    m_fd = sys::CreateTemporary(m_target, false, m_temporary, error);
    if (m_fd < 0) {
        // A folder closed to new files still lets a writable file be written as it stands.
        if (exists && (error == EACCES || error == EPERM)) {
            openElsewhere(error);
            return;
        }
        ThrowCannotCreate(m_path, error);
    }
    if (exists) {
        error = sys::KeepRights(m_fd, m_target);
        if (error != 0) {
            discard();
            ThrowCannotCreate(m_path, error);
        }
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!m_committed) {
        discard();
    }
}

void AtomicFileWriter::openElsewhere(int error) {
    int ignored = 0;
    m_fd = sys::CreateTemporary(m_target, true, m_temporary, ignored);
    if (m_fd < 0) {
        ThrowCannotCreate(m_path, error);
    }
    m_elsewhere = true;
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t written = sys::WriteSome(m_fd, bytes, m_pipe);
        bytes.remove_prefix(written);
        m_written += written;
    }
    // A file kept elsewhere is synced only where it ends up.
    if (m_durability != Durability::Unsynced && !m_elsewhere &&
        m_written - m_writeBackAsked >= WriteBackPieceBytes) {
        sys::StartWriteBack(m_fd, m_writeBackAsked, m_written - m_writeBackAsked);
        m_writeBackAsked = m_written;
    }
}

void AtomicFileWriter::complete() {
    if (m_complete) {
        return;
    }
    // A file kept elsewhere is synced where it ends up, in copyIntoTarget().
    if (m_durability != Durability::Unsynced && !m_elsewhere && !sys::SyncFile(m_fd)) {
        ThrowWriteError();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (!sys::CloseFile(fd)) {
        ThrowWriteError();
    }
    m_complete = true;
}

void AtomicFileWriter::commit() {
    complete();
    if (m_elsewhere) {
        copyIntoTarget();
        RemoveFile(m_temporary);
    } else if (!m_temporary.empty()) {
        const int error =
            sys::ReplaceTarget(m_temporary, m_target, m_durability != Durability::Unsynced);
        if (error != 0) {
            ThrowCannotCreate(m_path, error);
        }
        if (m_durability == Durability::Synced) {
            sys::SyncFolderOf(m_target);
        }
    }
    m_committed = true;
}

void AtomicFileWriter::copyIntoTarget() {
    int error = 0;
    const FileDescriptor source(sys::OpenExisting(m_temporary, sys::Access::Read, error));
    std::uint64_t size = 0;
    if (source.get() < 0 || sys::SizeOf(source.get(), size) != 0) {
        ThrowWriteError();
    }
    const FileDescriptor target(sys::OpenExisting(m_target, sys::Access::Write, error));
    std::uint64_t oldSize = 0;
    if (target.get() >= 0) {
        error = sys::SizeOf(target.get(), oldSize);
    }
    if (error != 0) {
        ThrowCannotCreate(m_path, error);
    }
    // With the room reserved first, a full disk fails here, while the old content is still whole.
    error = sys::ReserveRoom(target.get(), size, oldSize);
    if (error != 0) {
        ThrowCannotCreate(m_path, error);
    }
    std::vector<char> piece(CopyPieceBytes);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t got =
            ReadAt(source.get(), piece.data(), piece.size(), offset, m_temporary);
        if (got == 0) {
            ThrowWriteError();
        }
        sys::WriteAt(target.get(), std::string_view(piece.data(), got), offset);
        offset += got;
    }
    if (!sys::CutTo(target.get(), size) ||
        (m_durability != Durability::Unsynced && !sys::SyncFile(target.get()))) {
        ThrowWriteError();
    }
}

void AtomicFileWriter::discard() noexcept {
    if (m_fd >= 0) {
        sys::CloseFile(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        RemoveFile(m_temporary);
    }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace util
