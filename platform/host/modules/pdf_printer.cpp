#include "platform/host/modules/pdf_printer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/host/numbered_file_place.h"
#include "platform/host/print_job_name.h"
#include "platform/host_text.h"
#include "platform/paper_feed.h"

namespace vk {

namespace fs = std::filesystem;

namespace {
// Points, 72 to the inch.
constexpr double kLinePitch = 72.0 / 6;     // 6 lines to the inch
constexpr double kColumnPitch = 72.0 / 10;  // 10 characters to the inch
constexpr double kFormWidth = 80 * kColumnPitch;
constexpr double kFormHeight = PrintedPage::kLines * kLinePitch;
constexpr double kMillimetre = 72 / 25.4;

// A sheet and where the form's first line and column lie on it.
struct Sheet {
    double width;
    double height;
    double left;  // of column 1
    double top;   // of line 1
};
// Letter: three columns, 0.3 inch, to the left, so that the 80 columns sit nearly in the
// middle and each column's left edge is a whole number of columns from the sheet's, as on
// the printer's platen; the form's top is the sheet's.
constexpr Sheet kLetter{8.5 * 72, 11 * 72, 3 * kColumnPitch, 0};
// A4 is narrower and taller than the form of letter paper: the form is centred both ways.
constexpr Sheet kA4{210 * kMillimetre, 297 * kMillimetre, (210 * kMillimetre - kFormWidth) / 2,
                    (297 * kMillimetre - kFormHeight) / 2};

const Sheet& sheet_of(Paper paper) {
    return paper == Paper::kA4 ? kA4 : kLetter;
}

constexpr const char* kFontPattern = "DejaVu Sans Mono:spacing=mono";
constexpr int kMostJobsInASecond = 100000;
constexpr std::string_view kNoFolder = "not a folder this user can write in";
// A job's part file: this prefix, six letters or digits (mkstemp's), this suffix.
constexpr std::string_view kPartPrefix = ".VANTORIK-";
constexpr std::string_view kPartSuffix = ".part";
constexpr std::size_t kPartRandom = 6;
}  // namespace

// The font, found once: the scaled font that fills a cell and each PC glyph's index in it.
struct PdfJobWriter::Font {
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaled = nullptr;
    double baseline = 0;  // from the top of a line
    std::array<unsigned long, 256> glyph{};

    ~Font() {
        if (scaled != nullptr) cairo_scaled_font_destroy(scaled);
        if (face != nullptr) cairo_font_face_destroy(face);
    }
};

struct PdfJobWriter::Job {
    int fd = -1;
    fs::path part_file;
    DateTime began;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<PaperFeed> paper;
    const Sheet* sheet = &kLetter;
    bool write_failed = false;
    int write_errno = 0;

    ~Job() {
        if (cr != nullptr) cairo_destroy(cr);
        if (surface != nullptr) cairo_surface_destroy(surface);
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Fontconfig's answer for the font, kept only when it is monospace and has every glyph of
// the PC character set: another font would put the report's columns out of line.
std::unique_ptr<PdfJobWriter::Font> find_font(std::string& problem) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontPattern));
    if (pattern == nullptr) return nullptr;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    auto no_font = [&problem](FcPattern* m) {
        if (m != nullptr) FcPatternDestroy(m);
        problem = "no monospace font with every PC character was found (fonts-dejavu-core has one)";
        return nullptr;
    };
    if (match == nullptr) return no_font(match);
    int spacing = 0;
    FcCharSet* charset = nullptr;
    if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing != FC_MONO ||
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return no_font(match);
    }
    for (int ch = 1; ch < 256; ++ch) {
        if (!FcCharSetHasChar(charset, cp437_to_unicode(static_cast<std::uint8_t>(ch)))) {
            return no_font(match);
        }
    }

    auto font = std::make_unique<PdfJobWriter::Font>();
    font->face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);

    // The font's own measures at one point decide how far it is stretched: a glyph's
    // advance across a column, its ascent and descent down a line.
    cairo_scaled_font_t* unit = cairo_scaled_font_create(font->face, &identity, &identity, options);
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(unit, &extents);
    cairo_text_extents_t m{};
    cairo_scaled_font_text_extents(unit, "M", &m);
    cairo_scaled_font_destroy(unit);
    if (m.x_advance <= 0 || extents.ascent + extents.descent <= 0) {
        cairo_font_options_destroy(options);
        return no_font(nullptr);
    }
    const double sy = kLinePitch / (extents.ascent + extents.descent);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, kColumnPitch / m.x_advance, sy);
    font->scaled = cairo_scaled_font_create(font->face, &size, &identity, options);
    cairo_font_options_destroy(options);
    font->baseline = extents.ascent * sy;
    if (cairo_scaled_font_status(font->scaled) != CAIRO_STATUS_SUCCESS) return no_font(nullptr);

    for (int ch = 0; ch < 256; ++ch) {
        std::string utf8;
        append_utf8(utf8, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font->scaled, 0, 0, utf8.data(),
                                             static_cast<int>(utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count == 1) {
            font->glyph[static_cast<std::size_t>(ch)] = glyphs[0].index;
        }
        cairo_glyph_free(glyphs);
    }
    return font;
}

cairo_status_t write_to_job(void* closure, const unsigned char* data, unsigned int length) {
    auto* job = static_cast<PdfJobWriter::Job*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(job->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            job->write_failed = true;
            job->write_errno = n < 0 ? errno : ENOSPC;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

void draw_page(PdfJobWriter::Job& job, const PdfJobWriter::Font& font, const PrintedPage& page) {
    cairo_t* cr = job.cr;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_scaled_font(cr, font.scaled);
    std::vector<cairo_glyph_t> glyphs;
    for (int line = 0; line < PrintedPage::kLines; ++line) {
        glyphs.clear();
        for (const PrintedGlyph& g : page.lines[static_cast<std::size_t>(line)]) {
            glyphs.push_back(cairo_glyph_t{font.glyph[g.ch],
                                           job.sheet->left + g.column * kColumnPitch,
                                           job.sheet->top + line * kLinePitch + font.baseline});
        }
        if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_show_page(cr);
}

// The moment this program started, in seconds of the host's clock: its start in clock
// ticks after boot added to the boot time. nullopt when the host does not tell.
std::optional<std::time_t> program_start_time() {
    std::ifstream self("/proc/self/stat");
    std::string stat_line;
    if (!std::getline(self, stat_line)) return std::nullopt;
    // The command name in parentheses may hold blanks: the fields count from after it.
    const auto name_end = stat_line.rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    std::istringstream fields(stat_line.substr(name_end + 1));
    std::string field;
    unsigned long long start_ticks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n) {
        if (n == 22) start_ticks = std::strtoull(field.c_str(), nullptr, 10);
    }
    std::ifstream system("/proc/stat");
    std::string key;
    long long boot = -1;
    while (system >> key) {
        if (key == "btime") {
            system >> boot;
            break;
        }
    }
    const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
    if (boot < 0 || start_ticks == 0 || ticks_per_second <= 0) return std::nullopt;
    return static_cast<std::time_t>(boot + static_cast<long long>(start_ticks) / ticks_per_second);
}

bool is_part_file_name(std::string_view name) {
    if (name.size() != kPartPrefix.size() + kPartRandom + kPartSuffix.size()) return false;
    if (!name.starts_with(kPartPrefix) || !name.ends_with(kPartSuffix)) return false;
    const std::string_view random = name.substr(kPartPrefix.size(), kPartRandom);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return is_letter(c) || is_digit(c); });
}

// Removes the part files that jobs of this user's earlier programs left in folder when
// they were killed: plain files of the part files' own name form, this user's, last
// written before this program started, and held by no job (a job keeps its part file
// locked while it writes). Nothing else is touched.
void remove_stale_part_files(const fs::path& folder, std::time_t started) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path part = it->path();
        if (!is_part_file_name(part.filename().string())) continue;
        const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        auto stale = [fd, started] {
            struct stat st {};
            return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                   st.st_mtime < started;
        };
        // Once the lock is ours no job writes the file; its time is then looked at again,
        // since a job that just ended wrote it last.
        if (stale() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stale()) {
            struct stat by_fd {};
            struct stat by_name {};
            if (::fstat(fd, &by_fd) == 0 && ::lstat(part.c_str(), &by_name) == 0 &&
                by_fd.st_dev == by_name.st_dev && by_fd.st_ino == by_name.st_ino) {
                ::unlink(part.c_str());
            }
        }
        ::close(fd);
    }
}

}  // namespace

std::string pdf_job_file_name(const DateTime& t, int counter) {
    return print_job_file_name(t, counter, ".pdf");
}

PdfJobWriter::PdfJobWriter(fs::path folder, std::function<DateTime()> now, Paper paper)
    : folder_(std::move(folder)),
      now_(std::move(now)),
      paper_(paper),
      started_(program_start_time().value_or(std::time(nullptr))) {
    if (folder_.empty()) return;  // no folder: a printer that is never ready
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder_, ec);
    if (!ec) folder_ = absolute;  // the same folder whatever the current directory becomes
}

PdfJobWriter::~PdfJobWriter() {
    end_job();
    if (!problem_.empty()) {
        const std::string line =
            shown_host_text("VANTORIK_PRINTER=pdf:" + folder_.string() + ": " + problem_);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

bool PdfJobWriter::ready() {
    if (!font_looked_up_) {
        font_looked_up_ = true;
        font_ = find_font(problem_);
    }
    if (!font_) return false;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::access(folder_.c_str(), W_OK | X_OK) != 0) {
        problem_ = kNoFolder;
        return false;
    }
    if (problem_ == kNoFolder) problem_.clear();  // the folder is there now
    return true;
}

bool PdfJobWriter::begin_job() {
    if (!ready()) return false;
    if (!stale_parts_removed_) {
        stale_parts_removed_ = true;
        remove_stale_part_files(folder_, started_);
    }
    auto job = std::make_unique<Job>();
    std::string templ =
        (folder_ / (std::string(kPartPrefix) + "XXXXXX" + std::string(kPartSuffix))).string();
    job->fd = ::mkostemps(templ.data(), static_cast<int>(kPartSuffix.size()), O_CLOEXEC);
    if (job->fd < 0) {
        problem_ = std::string("the job could not be begun: ") + std::strerror(errno);
        return false;
    }
    job->part_file = templ;
    // Held while the job is written, so that no other program takes the file for stale.
    if (::flock(job->fd, LOCK_EX | LOCK_NB) != 0) {
        // A file system without locks: the part file's time still protects it.
    }
    // The file gets the mode the file printer's gets: readable by others as the umask
    // allows, never writable by them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(job->fd, 0644 & ~mask);
    job->began = now_();
    job->sheet = &sheet_of(paper_);
    job->surface = cairo_pdf_surface_create_for_stream(write_to_job, job.get(), job->sheet->width,
                                                       job->sheet->height);
    const std::string title =
        "VANTORIK print job " + dos_date(job->began) + " " + dos_time(job->began);
    cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_CREATOR, "VANTORIK");
    job->cr = cairo_create(job->surface);
    Job& j = *job;
    const Font& font = *font_;
    job->paper = std::make_unique<PaperFeed>(
        [&j, &font](const PrintedPage& page) { draw_page(j, font, page); });
    job_ = std::move(job);
    return true;
}

void PdfJobWriter::drop_job() {
    if (!job_) return;
    const fs::path part = job_->part_file;
    job_.reset();
    ::unlink(part.c_str());
}

bool PdfJobWriter::write(std::string_view bytes) {
    if (job_failed_) return false;
    if (!job_ && !begin_job()) {
        job_failed_ = true;
        return false;
    }
    job_->paper->feed(bytes);
    if (cairo_status(job_->cr) != CAIRO_STATUS_SUCCESS || job_->write_failed) {
        problem_ = std::string("a job could not be written: ") +
                   (job_->write_failed ? std::strerror(job_->write_errno)
                                       : cairo_status_to_string(cairo_status(job_->cr)));
        drop_job();
        job_failed_ = true;
        return false;
    }
    return true;
}

bool PdfJobWriter::end_job() {
    if (std::exchange(job_failed_, false)) return false;
    if (!job_) return true;
    Job& job = *job_;
    job.paper->finish();
    if (!job.paper->marked()) {
        drop_job();
        return true;
    }
    cairo_destroy(job.cr);
    job.cr = nullptr;
    cairo_surface_finish(job.surface);
    const cairo_status_t status = cairo_surface_status(job.surface);
    int err = job.write_errno;
    bool ok = status == CAIRO_STATUS_SUCCESS && !job.write_failed;
    if (ok && ::fsync(job.fd) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && ::close(std::exchange(job.fd, -1)) != 0) {
        ok = false;
        err = errno;
    }
    // Two programs that end a job in the same second never take the same name.
    if (ok && !place_under_free_name(
                  job.part_file, folder_, kMostJobsInASecond,
                  [&](int n) { return pdf_job_file_name(job.began, n); }, err)) {
        ok = false;
    }
    if (!ok) {
        problem_ = std::string("a job could not be written: ") +
                   (err != 0 ? std::strerror(err) : cairo_status_to_string(status));
        drop_job();
        return false;
    }
    job_.reset();
    return true;
}

}  // namespace vk
