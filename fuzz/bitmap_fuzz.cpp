// Fuzzes bitmap decoding: any input must either load or fail with
// EInvalidGraphic (or a stream error for a cut-off read); a bitmap that
// loads must write back the same bytes and draw without reading outside its
// data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vcl/Graphics.h"
#include "vcl/Windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReadOnlyMemoryStream in(data, static_cast<int64_t>(size));
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(&in);
  } catch (const EInvalidGraphic&) {
    return 0;
  } catch (const EStreamError&) {
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "load: %s: %s\n", e.ClassName().c_str(), e.Message().c_str());
    std::abort();
  }
  TMemoryStream out;
  bitmap.SaveToStream(&out);
  if (out.Size() != in.Position() || std::memcmp(out.Memory(), data, out.Size()) != 0) {
    std::fprintf(stderr, "the bytes written differ from the bytes read\n");
    std::abort();
  }
  // Drawn small, at its own size near the screen's corner, and transparent.
  HDC dc = GetDC(nullptr);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.StretchDraw(Rect(0, 0, 16, 16), &bitmap);
  canvas.Draw(-3, -3, &bitmap);
  bitmap.SetTransparent(true);
  canvas.Draw(5, 5, &bitmap);
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  return 0;
}
