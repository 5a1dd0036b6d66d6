// Fonts: the system's face names mapped onto the DejaVu outline faces,
// rasterised with FreeType into 8-bit coverage and cached by face, size and
// character.
#include "os/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace os::internal {

namespace {

// Every font file is looked up under this one directory; OpenFace joins it with a name from
// kFiles.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int32_t kDefaultPixelSize = 11;
// Upper bound on em heights, from both a negative lfHeight and the cell-height search.
constexpr int32_t kMaxPixelSize = 512;
constexpr size_t kCacheLimit = 24;  // sized faces kept

// The files of each family, by style: regular, bold, italic, bold italic.
constexpr const char* kFiles[3][4] = {
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
     "DejaVuSans-BoldOblique.ttf"},
    {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
     "DejaVuSerif-BoldItalic.ttf"},
    {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
     "DejaVuSansMono-BoldOblique.ttf"},
};

struct FaceName {
  const char* name;
  FontFamily family;
};

// The platform's face names and the family that stands in for each.
constexpr FaceName kFaceNames[] = {
    {"MS Sans Serif", FontFamily::Sans},    {"Arial", FontFamily::Sans},
    {"Small Fonts", FontFamily::Sans},      {"System", FontFamily::Sans},
    {"MS Shell Dlg", FontFamily::Sans},     {"MS Shell Dlg 2", FontFamily::Sans},
    {"Tahoma", FontFamily::Sans},           {"Verdana", FontFamily::Sans},
    {"Helvetica", FontFamily::Sans},        {"Arial Narrow", FontFamily::Sans},
    {"Segoe UI", FontFamily::Sans},         {"DejaVu Sans", FontFamily::Sans},
    {"Times New Roman", FontFamily::Serif}, {"MS Serif", FontFamily::Serif},
    {"Times", FontFamily::Serif},           {"Roman", FontFamily::Serif},
    {"Georgia", FontFamily::Serif},         {"Book Antiqua", FontFamily::Serif},
    {"DejaVu Serif", FontFamily::Serif},    {"Courier New", FontFamily::Mono},
    {"Courier", FontFamily::Mono},          {"Fixedsys", FontFamily::Mono},
    {"Terminal", FontFamily::Mono},         {"Lucida Console", FontFamily::Mono},
    {"Consolas", FontFamily::Mono},         {"DejaVu Sans Mono", FontFamily::Mono},
};

// Code page 1252 bytes 0x80..0x9F; the five bytes the code page leaves
// undefined keep their Latin-1 (control) values.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Compares a counted name with a null-terminated one, ignoring case only for ASCII letters; bytes
// of 128 and up must match exactly, and a length mismatch fails before any byte is compared.
bool SameName(const char* a, size_t length, const char* b) {
  if (std::strlen(b) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
  }
  return true;
}

// For example RoundDiv(5, 2) is (10 + 2) / 4 = 3, and RoundDiv(-5, 2) is -3.
int64_t RoundDiv(int64_t num, int64_t den) {
  // den > 0; rounds half away from zero.
  return num >= 0 ? (num * 2 + den) / (den * 2) : -((-num * 2 + den) / (den * 2));
}

// If FreeType fails to start, the null library is kept and never retried, so every OpenFace then
// returns null.
FT_Library Library() {
  // Created once and kept for the program's life, like the window system's
  // state: glyphs may still be drawn while the program exits.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Opens the face of a family and style, falling back to the family's
// regular face and then to the regular sans face when a file is missing.
FT_Face OpenFace(FontFamily family, bool bold, bool italic) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  const int f = static_cast<int>(family);
  const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
  // Tries the styled file, then the family's regular file, then the regular sans file; a face that
  // loads but is not scalable is closed and the next file tried.
  for (const char* file : {kFiles[f][style], kFiles[f][0], kFiles[0][0]}) {
    FT_Face face = nullptr;
    const std::string path = std::string(kFontDir) + file;
    if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
      if (FT_IS_SCALABLE(face)) return face;
      FT_Done_Face(face);
    }
  }
  return nullptr;
}

// The design metrics that map a cell height to an em height.
struct CellRatio {
  // Defaults kept when no face can be opened, so PixelSizeForCell still has a ratio to search
  // with.
  int64_t unitsPerEm = 2048;
  int64_t winAscent = 1901;
  int64_t winDescent = 483;
};

// Prefers the OS/2 table's Windows ascent and descent, falling back to the face's ascender and
// descender; if the sum is still not positive the ascent becomes one em, so the callers' division
// by the sum stays defined.
CellRatio CellRatioOf(FT_Face face) {
  CellRatio r;
  r.unitsPerEm = std::max<int64_t>(face->units_per_EM, 1);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    r.winAscent = os2->usWinAscent;
    r.winDescent = os2->usWinDescent;
  } else {
    r.winAscent = std::max<int64_t>(face->ascender, 0);
    r.winDescent = std::max<int64_t>(-int64_t{face->descender}, 0);
  }
  if (r.winAscent + r.winDescent <= 0) r.winAscent = r.unitsPerEm;
  return r;
}

// Rounds ascent and descent separately, as ComputeMetrics does, so this height equals the ascent
// plus descent the sized face later reports.
int64_t CellHeight(const CellRatio& r, int64_t ppem) {
  return RoundDiv(r.winAscent * ppem, r.unitsPerEm) + RoundDiv(r.winDescent * ppem, r.unitsPerEm);
}

// The largest em height whose cell fits the asked cell height.
int32_t PixelSizeForCell(FontFamily family, bool bold, bool italic, int64_t cell) {
  CellRatio r;
  if (FT_Face face = OpenFace(family, bold, italic)) {
    r = CellRatioOf(face);
    FT_Done_Face(face);
  }
  // Starts from the proportional guess and corrects it both ways, because rounding each half
  // separately can push the cell over or under. With the default ratio and a cell of 13: the guess
  // is RoundDiv(13 × 2048, 2384) = 11, CellHeight(11) is 10 + 3 = 13 and CellHeight(12) is 11 + 3
  // = 14, so 11 is kept.
  int64_t ppem = std::clamp<int64_t>(RoundDiv(cell * r.unitsPerEm, r.winAscent + r.winDescent), 1,
                                     kMaxPixelSize);
  while (ppem > 1 && CellHeight(r, ppem) > cell) --ppem;
  while (ppem < kMaxPixelSize && CellHeight(r, ppem + 1) <= cell) ++ppem;
  return static_cast<int32_t>(ppem);
}

class FreeTypeFace final : public SizedFace {
 public:
  // Fills the index and advance of all 256 bytes before ComputeMetrics, which reads the advances
  // of 'x' and of bytes 0x20 and up.
  FreeTypeFace(FT_Face face, int32_t ppem) : face_(face) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem));
    for (int ch = 0; ch < 256; ++ch) {
      // A character the face lacks gets index 0.
      indexes_[ch] = FT_Get_Char_Index(face_, CodePointOf(static_cast<uint8_t>(ch)));
      // The advance is 26.6 fixed point rounded to whole pixels: 480 (7.5 px) becomes (480 + 32)
      // >> 6 = 8. A glyph that fails to load advances 0.
      advances_[ch] = FT_Load_Glyph(face_, indexes_[ch], FT_LOAD_DEFAULT) == 0
                          ? static_cast<int32_t>((face_->glyph->advance.x + 32) >> 6)
                          : 0;
    }
    ComputeMetrics(ppem);
  }
  // The face is owned here and closed once; copying is deleted so no second object closes it
  // again.
  ~FreeTypeFace() override { FT_Done_Face(face_); }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  // Renders at most once per byte: rendered_ is set even when Render leaves the glyph empty, so a
  // failing glyph is not retried.
  const Glyph& GlyphOf(uint8_t ch) override {
    if (!rendered_[ch]) {
      Render(ch);
      rendered_[ch] = true;
    }
    return glyphs_[ch];
  }

 private:
  // Scales design units to pixels with the same rounding as CellHeight. With the default ratio at
  // 11 ppem, ascent is 10, descent 3 and internal leading 2.
  void ComputeMetrics(int32_t ppem) {
    const CellRatio r = CellRatioOf(face_);
    auto scale = [&](int64_t units) {
      return static_cast<int32_t>(RoundDiv(units * ppem, r.unitsPerEm));
    };
    FontMetrics& m = metrics_;
    m.ascent = scale(r.winAscent);
    m.descent = scale(r.winDescent);
    m.internalLeading = std::max(0, m.ascent + m.descent - ppem);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    if (hhea) {
      const int64_t lineSpacing = int64_t{hhea->Ascender} - hhea->Descender + hhea->Line_Gap;
      // External leading is the hhea line spacing beyond the Windows cell, never negative, and
      // stays 0 without an hhea table.
      m.externalLeading = std::max(0, scale(lineSpacing - (r.winAscent + r.winDescent)));
    }
    m.aveCharWidth = advances_['x'];
    // Control bytes below 0x20 are left out of the widest advance.
    m.maxCharWidth = *std::max_element(advances_.begin() + 0x20, advances_.end());
    m.lineThickness = std::max(1, scale(face_->underline_thickness));
    // underline_position is negative below the baseline, so negating it counts rows below; the
    // clamp keeps the line inside the descent, and the inner max keeps the upper bound no lower
    // than the lower bound of 1.
    m.underlineTop = std::clamp(scale(-int64_t{face_->underline_position}), 1,
                                std::max(1, m.descent - m.lineThickness));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    // Without an OS/2 strikeout position the line sits at 22% of the em: at 2048 units that is
    // 450, which at 11 ppem scales to 2, giving a strikeOutTop of -2.
    const int64_t strike =
        os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : r.unitsPerEm * 22 / 100;
    m.strikeOutTop = -std::max(1, scale(strike));
  }

  void Render(uint8_t ch) {
    Glyph& g = glyphs_[ch];
    // Every early return leaves the glyph at zero size, which draws nothing.
    if (FT_Load_Glyph(face_, indexes_[ch], FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Only gray bitmaps are copied; other pixel modes and empty bitmaps, such as a space's, leave
    // the glyph empty.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int32_t>(bm.width);
    g.rows = static_cast<int32_t>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
    // Scales the bitmap's gray levels to 0..255; with 256 levels the divisor is 255 and values
    // pass unchanged, and the max keeps the divisor nonzero.
    const int grays = std::max(bm.num_grays - 1, 1);
    for (int32_t y = 0; y < g.rows; ++y) {
      // A negative pitch means the buffer starts at the bottom row, so rows are taken from the far
      // end to keep coverage top row first.
      const unsigned char* src =
          bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                        : bm.buffer + static_cast<ptrdiff_t>(g.rows - 1 - y) * -bm.pitch;
      uint8_t* dst = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
      for (int32_t x = 0; x < g.width; ++x) dst[x] = static_cast<uint8_t>(src[x] * 255 / grays);
    }
  }

  FT_Face face_;
  // The glyph index of each byte, resolved once in the constructor and reused by Render.
  std::array<FT_UInt, 256> indexes_{};
  std::array<Glyph, 256> glyphs_;
  std::array<bool, 256> rendered_{};
};

struct CacheKey {
  FontFamily family;
  bool bold;
  bool italic;
  int32_t pixelSize;
  friend auto operator<=>(const CacheKey&, const CacheKey&) = default;
};

struct CacheEntry {
  std::shared_ptr<SizedFace> face;
  // The cache clock at the entry's creation or last hit; the smallest value is evicted first.
  uint64_t lastUse = 0;
};

struct Cache {
  std::map<CacheKey, CacheEntry> entries;
  uint64_t clock = 0;
};

Cache& TheCache() {
  // Allocated and never deleted, so the cache stays usable while static objects are destroyed at
  // exit.
  static Cache* cache = new Cache;
  return *cache;
}

}  // namespace

// Bytes 0x80..0x9F go through the table; every other byte equals its Latin-1 code point.
uint32_t CodePointOf(uint8_t ch) { return ch >= 0x80 && ch <= 0x9F ? kCp1252High[ch - 0x80] : ch; }

// Leaves *family untouched when no name matches.
bool FamilyOfFaceName(const char* name, size_t length, FontFamily* family) {
  for (const FaceName& f : kFaceNames) {
    if (SameName(name, length, f.name)) {
      *family = f.family;
      return true;
    }
  }
  return false;
}

FontInfo ResolveFont(const LOGFONTA& lf) {
  FontInfo info;
  info.logFont = lf;
  // Stops at the first null or after LF_FACESIZE bytes, so an unterminated name is still bounded.
  const size_t length = static_cast<size_t>(
      std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0') - lf.lfFaceName);
  if (!FamilyOfFaceName(lf.lfFaceName, length, &info.family)) {
    // The low two bits hold the pitch and the high four the family; fixed pitch or the modern
    // family gives mono before roman is checked, and anything else, a zero byte included, is sans.
    const int pitch = lf.lfPitchAndFamily & 0x03;
    const int family = lf.lfPitchAndFamily & 0xF0;
    info.family = pitch == FIXED_PITCH || family == FF_MODERN ? FontFamily::Mono
                  : family == FF_ROMAN                        ? FontFamily::Serif
                                                              : FontFamily::Sans;
  }
  // FW_SEMIBOLD and heavier take the bold file; lighter weights take the regular one.
  info.bold = lf.lfWeight >= FW_SEMIBOLD;
  info.italic = lf.lfItalic != 0;
  const int64_t height = lf.lfHeight;
  // A negative height is the em height itself, capped at kMaxPixelSize; a positive one is a cell
  // height, searched for; zero takes the default size.
  if (height < 0)
    info.pixelSize = static_cast<int32_t>(std::min<int64_t>(-height, kMaxPixelSize));
  else if (height > 0)
    info.pixelSize = PixelSizeForCell(info.family, info.bold, info.italic, height);
  else
    info.pixelSize = kDefaultPixelSize;
  return info;
}

std::shared_ptr<SizedFace> FaceFor(const FontInfo& font) {
  Cache& cache = TheCache();
  const CacheKey key{font.family, font.bold, font.italic, font.pixelSize};
  // The clock moves before the lookup, so a hit and a new entry both get the newest time.
  ++cache.clock;
  auto it = cache.entries.find(key);
  if (it != cache.entries.end()) {
    it->second.lastUse = cache.clock;
    return it->second.face;
  }
  FT_Face face = OpenFace(font.family, font.bold, font.italic);
  // A face that cannot be opened is not cached, so every later call for this key tries the files
  // again.
  if (!face) return nullptr;
  auto sized = std::make_shared<FreeTypeFace>(face, font.pixelSize);
  // At the limit the least recently used entry is dropped by a linear scan; callers still holding
  // its pointer keep that face alive.
  if (cache.entries.size() >= kCacheLimit) {
    auto oldest = std::min_element(
        cache.entries.begin(), cache.entries.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    cache.entries.erase(oldest);
  }
  cache.entries.emplace(key, CacheEntry{sized, cache.clock});
  return sized;
}

}  // namespace os::internal
