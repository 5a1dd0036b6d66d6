// Pictures: the graphic base class, the picture that holds one graphic of
// any registered format and streams it in form files, and drawing a graphic
// on a canvas.
#include <algorithm>
#include <cctype>
#include <memory>

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

// ---------------------------------------------------------------------------
// TGraphic

const TClassInfo& TGraphic::StaticClass() {
  // Registered as a plain class whose parent is TPersistent's class info.
  static const TClassInfo info = TClassInfo::Plain("TGraphic", &TPersistent::StaticClass());
  return info;
}

void TGraphic::SetTransparent(bool v) {
  // Listeners hear of the flag only when SetField reports that it changed the field; setting the
  // same value again raises no change.
  if (!SetField(FTransparent, v)) return;
  Changed();
}

// Reports the graphic itself as sender; TPicture::TakeGraphic hooks this OnChange, so a change
// inside a held graphic also reaches the picture's own OnChange.
void TGraphic::Changed() { OnChange(this); }

void TGraphic::LoadFromFile(const std::string& fileName) {
  // The stream lives only for this call; reading the format is left to the virtual LoadFromStream,
  // which for a TBitmap checks the whole file before it keeps any bytes.
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

// ---------------------------------------------------------------------------
// Drawing on a canvas

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // Drawn at its own size: the right and bottom edges are summed in 64 bits and passed through
  // Saturate32, so a large x plus the width is not wrapped around as an int.
  if (!graphic || graphic->Empty()) return;
  StretchDraw(TRect{x, y, Saturate32(int64_t{x} + graphic->Width()),
                    Saturate32(int64_t{y} + graphic->Height())},
              graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  // Changing and Changed bracket the drawing, and RequiredState comes first because the graphic's
  // Draw asks the canvas for its Handle.
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  graphic->Draw(this, rect);
  Changed();
}

// ---------------------------------------------------------------------------
// TPicture

namespace {

// One registered format; the extension is kept in lower case by RegisterFileFormat.
struct FileFormat {
  std::string Extension;  // without the dot
  std::string Description;
  TGraphicClass GraphicClass;
};

std::vector<FileFormat>& FileFormats() {
  // Built on the first call and never deleted; it starts with the bmp format alone.
  static auto* formats = new std::vector<FileFormat>{
      {"bmp", "Bitmaps", &TBitmap::StaticClass()},
  };
  return *formats;
}

TGraphic* NewGraphic(TGraphicClass cls) {
  // Without a class or a factory nothing is made; the unique_ptr frees an object that is not a
  // TGraphic, and ownership passes to the caller only after the cast succeeded.
  std::unique_ptr<TPersistent> made(cls && cls->PlainFactory ? cls->PlainFactory() : nullptr);
  auto* graphic = dynamic_cast<TGraphic*>(made.get());
  if (!graphic)
    throw EInvalidGraphic("Cannot create a graphic of class " +
                          (cls ? cls->ClassName : std::string("nil")));
  made.release();
  return graphic;
}

// The extension of a file name in lower case, without the dot.
std::string ExtensionOf(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // Only a dot after the last slash counts: "Photo.BMP" gives "bmp", "a.dir/file" and "file" give
  // "".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerCase(fileName.substr(dot + 1));
}

}  // namespace

const TClassInfo& TPicture::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPicture>("TPicture").CreatablePlain();
  return info;
}

TPicture::TPicture() = default;

TPicture::~TPicture() { delete FGraphic; }

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  TGraphicClass graphicClass) {
  // Duplicates are appended, not replaced; GraphicClassOf answers the first format whose extension
  // matches.
  FileFormats().push_back({LowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
  // Removes every format of that class, whatever its extension.
  std::erase_if(FileFormats(),
                [graphicClass](const FileFormat& f) { return f.GraphicClass == graphicClass; });
}

TGraphicClass TPicture::GraphicClassOf(const std::string& extension) {
  const std::string ext = LowerCase(extension);
  for (const FileFormat& f : FileFormats())
    if (f.Extension == ext) return f.GraphicClass;
  return nullptr;
}

void TPicture::TakeGraphic(TGraphic* graphic) {
  // The picture owns FGraphic: the old graphic is deleted, the new one's changes are forwarded as
  // the picture's, and the switch itself is reported even for a null graphic.
  delete FGraphic;
  FGraphic = graphic;
  if (FGraphic) FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* value) {
  // The picture keeps its own copy, made through the value's class and Assign; if either throws,
  // the copy is freed and the current graphic stays.
  if (value == FGraphic) return;
  if (!value) {
    TakeGraphic(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy(NewGraphic(value->ClassType()));
  copy->Assign(value);
  TakeGraphic(copy.release());
}

TBitmap* TPicture::Bitmap() {
  // Any graphic that is not a TBitmap, or none, is deleted and replaced by an empty TBitmap.
  if (!dynamic_cast<TBitmap*>(FGraphic)) TakeGraphic(new TBitmap);
  return static_cast<TBitmap*>(FGraphic);
}

void TPicture::Assign(TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(source)) {
    SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* dest) {
  // A graphic is copied out only to a TGraphic destination; everything else goes to the base
  // class.
  if (FGraphic && dynamic_cast<TGraphic*>(dest)) {
    dest->Assign(FGraphic);
    return;
  }
  TPersistent::AssignTo(dest);
}

void TPicture::LoadFromFile(const std::string& fileName) {
  // The file is loaded into a new graphic first, so a failed load leaves the current graphic
  // untouched.
  const std::string ext = ExtensionOf(fileName);
  TGraphicClass cls = GraphicClassOf(ext);
  if (!cls) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  std::unique_ptr<TGraphic> graphic(NewGraphic(cls));
  graphic->LoadFromFile(fileName);
  TakeGraphic(graphic.release());
}

void TPicture::SaveToFile(const std::string& fileName) {
  // With no graphic nothing is written and no file is created.
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::Changed(TObject*) { OnChange(this); }

void TPicture::DefineProperties(TFiler* filer) {
  // The last argument marks Data as present only while a graphic is held.
  filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
      FGraphic != nullptr);
}

// The graphic's class name as a short string, then the graphic's own data.
void TPicture::ReadData(TStream* stream) {
  // The layout is a length byte, that many bytes of class name, then the graphic's own ReadData,
  // e.g. for a TBitmap a 4-byte size and the file.
  uint8_t length = 0;
  const int64_t at = stream->Position();
  if (stream->Read(&length, 1) != 1)
    throw EInvalidGraphic("Picture data" + std::string(" at offset ") + std::to_string(at) +
                          " holds no graphic class name");
  std::string name(length, '\0');
  stream->ReadBuffer(name.data(), length);
  TGraphicClass cls = nullptr;
  // Names are compared case-insensitively against the registered classes; with duplicates the last
  // match wins.
  for (const FileFormat& f : FileFormats())
    if (SameText(f.GraphicClass->ClassName, name)) cls = f.GraphicClass;
  if (!cls)
    throw EInvalidGraphic("Picture data at offset " + std::to_string(at) +
                          " names no graphic format: \"" + name + "\"");
  std::unique_ptr<TGraphic> graphic(NewGraphic(cls));
  // The graphic reads its data before TakeGraphic, so bad data leaves the current graphic in
  // place.
  graphic->ReadData(stream);
  TakeGraphic(graphic.release());
}

void TPicture::WriteData(TStream* stream) {
  const std::string& name = FGraphic->ClassName();
  // A class name longer than 255 bytes is cut to 255, as the length must fit one byte.
  const auto length = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
  stream->WriteBuffer(&length, 1);
  stream->WriteBuffer(name.data(), length);
  FGraphic->WriteData(stream);
}
