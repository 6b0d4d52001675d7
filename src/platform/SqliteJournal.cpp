#include "platform/SqliteJournal.h"

#include <array>
#include <vector>

#include <fmt/format.h>

namespace tk {

namespace {

constexpr uint32_t kMagicLittleEndian = 0x377f0682;  // the low bit says the checksums' byte order
constexpr uint32_t kMagicBigEndian = 0x377f0683;
constexpr uint32_t kFormatVersion = 3007000;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

bool IsPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// SQLite's journal checksum: two running sums over the bytes taken as 32-bit words.
struct Checksum {
    uint32_t first = 0;
    uint32_t second = 0;

    void Add(std::string_view bytes, bool bigEndian) {
        for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            const uint32_t x0 = bigEndian ? BigEndian32(bytes, i) : LittleEndian32(bytes, i);
            const uint32_t x1 = bigEndian ? BigEndian32(bytes, i + 4) : LittleEndian32(bytes, i + 4);
            first += x0 + second;
            second += x1 + first;
        }
    }
    bool Matches(std::string_view bytes, std::size_t at) const {
        return first == BigEndian32(bytes, at) && second == BigEndian32(bytes, at + 4);
    }
};

struct Frame {
    std::size_t offset = 0;
    uint32_t page = 0;
    uint32_t sizeAfterCommit = 0;  // not 0 on the last frame of a save
    bool trusted = false;
};

struct Walk {
    JournalScan scan;
    std::vector<Frame> frames;  // of the journal's generation, in order
};

uint32_t GuessPageSize(std::string_view wal, uint32_t hint) {
    if (IsPageSize(hint)) return hint;
    // Frames of one generation repeat the same salts at a fixed distance.
    for (const uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
        const std::size_t second = kHeaderBytes + kFrameHeaderBytes + size;
        if (wal.size() >= second + kFrameHeaderBytes &&
            wal.substr(kHeaderBytes + 8, 8) == wal.substr(second + 8, 8))
            return size;
    }
    return 4096;
}

// Walks the frames of the journal's generation, checking each one's checksum as SQLite does; past a
// frame that fails, the chain goes on from the checksum that frame stores.
Walk WalkJournal(std::string_view wal, uint32_t hint) {
    Walk walk;
    JournalScan& scan = walk.scan;
    if (wal.size() < kHeaderBytes) return walk;

    const uint32_t magic = BigEndian32(wal, 0);
    bool bigEndian = (magic & 1) != 0;
    Checksum header;
    header.Add(wal.substr(0, 24), bigEndian);
    scan.headerSound = (magic == kMagicLittleEndian || magic == kMagicBigEndian) &&
                       BigEndian32(wal, 4) == kFormatVersion && IsPageSize(BigEndian32(wal, 8)) &&
                       header.Matches(wal, 24);
    scan.pageSize = scan.headerSound ? BigEndian32(wal, 8) : GuessPageSize(wal, hint);
    const std::size_t frameBytes = kFrameHeaderBytes + scan.pageSize;
    scan.frames = static_cast<int64_t>((wal.size() - kHeaderBytes) / frameBytes);
    if (scan.frames == 0) return walk;

    std::string salts(wal.substr(16, 8));
    Checksum start{BigEndian32(wal, 24), BigEndian32(wal, 32 - 4)};
    const auto firstFrameHolds = [&](const Checksum& from, bool order) {
        Checksum sum = from;
        sum.Add(wal.substr(kHeaderBytes, 8), order);
        sum.Add(wal.substr(kHeaderBytes + kFrameHeaderBytes, scan.pageSize), order);
        return wal.substr(kHeaderBytes + 8, 8) == salts && sum.Matches(wal, kHeaderBytes + 16);
    };
    if (!scan.headerSound) {
        scan.damage = "its header does not read";
        // The first frame says which salts, checksum order and starting sums the header held.
        salts = std::string(wal.substr(kHeaderBytes + 8, 8));
        bool found = false;
        for (const bool order : {false, true}) {
            std::string mended(wal.substr(0, 24));
            const uint32_t fixed[] = {order ? kMagicBigEndian : kMagicLittleEndian, kFormatVersion,
                                      scan.pageSize};
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t b = 0; b < 4; ++b)
                    mended[i * 4 + b] = static_cast<char>(fixed[i] >> (24 - 8 * b));
            mended.replace(16, 8, salts);
            Checksum computed;
            computed.Add(mended, order);
            for (const Checksum& candidate : {start, computed}) {
                if (!found && firstFrameHolds(candidate, order)) {
                    start = candidate;
                    bigEndian = order;
                    found = true;
                }
            }
        }
        if (!found) return walk;  // nothing in it can be told from noise
    }

    Checksum chain = start;
    bool broken = false;
    for (int64_t i = 0; i < scan.frames; ++i) {
        const std::size_t offset = kHeaderBytes + static_cast<std::size_t>(i) * frameBytes;
        // Another generation's frames: already folded into the file before this one began.
        if (wal.substr(offset + 8, 8) != salts) break;
        Frame frame{offset, BigEndian32(wal, offset), BigEndian32(wal, offset + 4), false};
        chain.Add(wal.substr(offset, 8), bigEndian);
        chain.Add(wal.substr(offset + kFrameHeaderBytes, scan.pageSize), bigEndian);
        frame.trusted = frame.page != 0 && chain.Matches(wal, offset + 16);
        if (!frame.trusted) {
            broken = true;
            chain = Checksum{BigEndian32(wal, offset + 16), BigEndian32(wal, offset + 20)};
        } else if (!broken) {
            scan.soundFrames = i + 1;
        }
        walk.frames.push_back(frame);
    }

    // A save counts when the frame that commits it is trusted. A killed process leaves at most one
    // unfinished save, at the end, whose committing frame (if it got that far) does not read: a save
    // committed soundly past a frame that fails is damage.
    broken = false;
    for (const Frame& frame : walk.frames) {
        if (frame.sizeAfterCommit != 0 && frame.trusted) {
            scan.holdsSaves = true;
            if (broken && !scan.damage)
                scan.damage = fmt::format("frame {} of {} does not read, and a save follows it",
                                          scan.soundFrames + 1, walk.frames.size());
        }
        broken = broken || !frame.trusted;
    }
    return walk;
}

}  // namespace

JournalScan ScanJournal(std::string_view wal, uint32_t pageSizeHint) {
    return WalkJournal(wal, pageSizeHint).scan;
}

int64_t FoldJournalInto(std::string& file, std::string_view wal, uint32_t pageSizeHint) {
    const Walk walk = WalkJournal(wal, pageSizeHint);
    const std::size_t pageSize = walk.scan.pageSize;
    if (walk.frames.empty()) return 0;

    // A store grows one page at a time, each new page written as a frame: no save reaches past the
    // file's pages and the frames together. A page number beyond that is noise, not a page to make.
    const uint64_t reach = (file.size() + pageSize - 1) / pageSize + walk.frames.size();
    const auto within = [&](uint32_t page) { return page != 0 && page <= reach; };
    int64_t folded = 0;
    std::vector<const Frame*> pending;
    for (const Frame& frame : walk.frames) {
        if (within(frame.page)) pending.push_back(&frame);
        if (frame.sizeAfterCommit == 0) continue;
        if (frame.trusted && within(frame.sizeAfterCommit)) {
            // A frame of it that does not read is folded in all the same: most of a damaged page
            // still reads, and the rows on it are checked one by one when they are salvaged.
            for (const Frame* part : pending) {
                const std::size_t at = static_cast<std::size_t>(part->page - 1) * pageSize;
                if (file.size() < at + pageSize) file.resize(at + pageSize, '\0');
                file.replace(at, pageSize, wal.substr(part->offset + kFrameHeaderBytes, pageSize));
            }
            file.resize(static_cast<std::size_t>(frame.sizeAfterCommit) * pageSize, '\0');
            ++folded;
        }
        pending.clear();
    }
    return folded;
}

}  // namespace tk
