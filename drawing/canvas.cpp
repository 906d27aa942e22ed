#include "drawing/canvas.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "system/output_file.h"

namespace morv::draw {

namespace {

// Cairo and fontconfig keep the fonts they have looked up until the process ends. They are
// given back at its end, so that a leak checker sees only what the program itself keeps.
void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

void ReleaseFontCachesAtExit() {
  static const bool registered = std::atexit(ReleaseFontCaches) == 0;
  (void)registered;
}

void UseUnhintedGlyphs(cairo_t* cr) {
  ReleaseFontCachesAtExit();
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void PaintOnWhite(cairo_surface_t* surface, const Painter& paint) {
  const Context cr(cairo_create(surface));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  paint(cr.get());
}

cairo_status_t AppendToText(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool RenderPng(int width, int height, const Painter& paint, std::string& bytes, std::string& why) {
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  PaintOnWhite(surface.get(), paint);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface.get(), AppendToText, &bytes);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  why = CairoReason(status);
  return false;
}

bool RenderSvg(int width, int height, const Painter& paint, std::string& bytes, std::string& why) {
  const Surface surface(cairo_svg_surface_create_for_stream(AppendToText, &bytes, width, height));
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  PaintOnWhite(surface.get(), paint);
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status == CAIRO_STATUS_SUCCESS) return true;
  why = CairoReason(status);
  return false;
}

// One picture's files under the names of a stem, each with its ending and its bytes.
struct PictureFile {
  std::string ending;
  std::string bytes;
};

bool AnyNameInUse(const std::string& stem, const std::vector<PictureFile>& files) {
  struct stat status;
  return std::any_of(files.begin(), files.end(), [&](const PictureFile& file) {
    return lstat((stem + file.ending).c_str(), &status) == 0;
  });
}

DrawingOutcome WriteReplacing(DrawingFiles& target, const std::vector<PictureFile>& files) {
  for (const PictureFile& file : files)
    if (!WriteWholeFile(target.pathStem + file.ending, file.bytes, target.why))
      return DrawingOutcome::NotWritten;
  return DrawingOutcome::Written;
}

// The drawings of earlier runs, or of another archive, stay: the first stem whose names are
// all free is taken.
DrawingOutcome WriteUnderFreeNames(DrawingFiles& target, const std::vector<PictureFile>& files) {
  constexpr int kMostAlternatives = 999;
  const std::string stem = target.pathStem;
  for (int alternative = 1; alternative <= kMostAlternatives; ++alternative) {
    const std::string candidate =
        alternative == 1 ? stem : stem + "-" + std::to_string(alternative);
    if (AnyNameInUse(candidate, files)) continue;
    bool taken = false;
    for (const PictureFile& file : files) {
      const NewFileResult result = WriteNewFile(candidate + file.ending, file.bytes, target.why);
      if (result == NewFileResult::Written) continue;
      // Only the first file can lose its name to a writer that came between; after it the
      // stem is this drawing's own.
      if (result == NewFileResult::NameTaken && &file == &files.front()) {
        taken = true;
        break;
      }
      return DrawingOutcome::NotWritten;
    }
    if (taken) continue;
    target.pathStem = candidate;
    return DrawingOutcome::Written;
  }
  target.why = stem + ": tutti i nomi da " + stem + " a " + stem + "-" +
               std::to_string(kMostAlternatives) + " sono presi";
  return DrawingOutcome::NotWritten;
}

DrawingOutcome WriteFiles(DrawingFiles& target, const std::vector<PictureFile>& files) {
  return target.existing == ExistingOutput::Keep ? WriteUnderFreeNames(target, files)
                                                 : WriteReplacing(target, files);
}

}  // namespace

std::string CairoReason(cairo_status_t status) {
  return std::string("errore di cairo: ") + cairo_status_to_string(status);
}

cairo_status_t WriteToOutputFile(void* closure, const unsigned char* data, unsigned int length) {
  return OutputFile::WriteTo(closure, data, length) ? CAIRO_STATUS_SUCCESS
                                                    : CAIRO_STATUS_WRITE_ERROR;
}

Colour FromHex(unsigned rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

void SetColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

void UseFont(cairo_t* cr, double size, FontWeight weight) {
  cairo_select_font_face(
      cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
      weight == FontWeight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  UseUnhintedGlyphs(cr);
}

void UseMonospaceFont(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  UseUnhintedGlyphs(cr);
}

namespace {

thread_local TextBoxRecording* recording = nullptr;

// The bounds on the picture of a rectangle given in the context's own units, which may be
// turned, as the y axis's name is.
void DeviceBounds(cairo_t* cr, double x1, double y1, double x2, double y2, double& left,
                  double& top, double& right, double& bottom) {
  double xs[] = {x1, x2, x1, x2}, ys[] = {y1, y1, y2, y2};
  left = top = INFINITY;
  right = bottom = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    cairo_user_to_device(cr, &xs[corner], &ys[corner]);
    left = std::min(left, xs[corner]);
    right = std::max(right, xs[corner]);
    top = std::min(top, ys[corner]);
    bottom = std::max(bottom, ys[corner]);
  }
}

void NoteText(cairo_t* cr, std::string_view text, double x1, double y1, double x2, double y2) {
  if (recording == nullptr) return;
  TextBox box;
  box.text = std::string(text);
  DeviceBounds(cr, x1, y1, x2, y2, box.left, box.top, box.right, box.bottom);
  double clipX1, clipY1, clipX2, clipY2;
  cairo_clip_extents(cr, &clipX1, &clipY1, &clipX2, &clipY2);
  DeviceBounds(cr, clipX1, clipY1, clipX2, clipY2, box.clipLeft, box.clipTop, box.clipRight,
               box.clipBottom);
  recording->Add(std::move(box));
}

}  // namespace

TextBoxRecording::TextBoxRecording() : previous_(recording) { recording = this; }
TextBoxRecording::~TextBoxRecording() { recording = previous_; }

double TextWidth(cairo_t* cr, std::string_view text) {
  const std::string copy(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, copy.c_str(), &extents);
  return extents.x_advance;
}

namespace {

// Where a text anchored at (pixelX, pixelY) starts on its baseline.
void TextOrigin(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                Horizontal horizontal, Vertical vertical, double& x, double& y) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double width = TextWidth(cr, text);
  x = pixelX;
  if (horizontal == Horizontal::Centre) x -= width / 2;
  if (horizontal == Horizontal::Right) x -= width;
  y = pixelY;
  // The middle of a line of capitals and digits, which is what the labels hold.
  if (vertical == Vertical::Middle) y += font.ascent * 0.36;
  if (vertical == Vertical::Top) y += font.ascent * 0.75;
  if (vertical == Vertical::Bottom) y -= font.descent * 0.5;
}

}  // namespace

PixelRect LineBox(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                  Horizontal horizontal, Vertical vertical) {
  double x, y;
  TextOrigin(cr, pixelX, pixelY, text, horizontal, vertical, x, y);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  return {x, y - font.ascent, x + TextWidth(cr, text), y + font.descent};
}

PixelRect Union(const PixelRect& first, const PixelRect& second) {
  return {std::min(first.left, second.left), std::min(first.top, second.top),
          std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

void TextAt(cairo_t* cr, double pixelX, double pixelY, std::string_view text, Horizontal horizontal,
            Vertical vertical) {
  const std::string copy(text);
  double x, y;
  TextOrigin(cr, pixelX, pixelY, text, horizontal, vertical, x, y);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, copy.c_str());
  cairo_text_extents_t ink;
  cairo_text_extents(cr, copy.c_str(), &ink);
  if (ink.width > 0)
    NoteText(cr, text, x + ink.x_bearing, y + ink.y_bearing, x + ink.x_bearing + ink.width,
             y + ink.y_bearing + ink.height);
  cairo_new_path(cr);
}

PixelRect LabelBox(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                   Horizontal horizontal, Vertical vertical) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double width = TextWidth(cr, text);
  const double height = font.ascent * 0.75;
  double left = pixelX;
  if (horizontal == Horizontal::Centre) left -= width / 2;
  if (horizontal == Horizontal::Right) left -= width;
  double top = pixelY - height;
  if (vertical == Vertical::Middle) top = pixelY - height / 2;
  if (vertical == Vertical::Top) top = pixelY;
  const double pad = font.ascent * 0.2;
  return {left - pad, top - pad, left + width + pad, top + height + pad};
}

PixelRect LabelAt(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                  Horizontal horizontal, Vertical vertical, Colour colour) {
  const PixelRect box = LabelBox(cr, pixelX, pixelY, text, horizontal, vertical);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  SetColour(cr, colour);
  TextAt(cr, pixelX, pixelY, text, horizontal, vertical);
  return box;
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void ArrowHead(cairo_t* cr, double tipX, double tipY, double directionX, double directionY,
               double length) {
  const double norm = std::hypot(directionX, directionY);
  if (norm == 0) return;
  const double ux = directionX / norm, uy = directionY / norm;
  const double halfWidth = length * 0.4;
  cairo_move_to(cr, tipX, tipY);
  cairo_line_to(cr, tipX - ux * length - uy * halfWidth, tipY - uy * length + ux * halfWidth);
  cairo_line_to(cr, tipX - ux * length + uy * halfWidth, tipY - uy * length - ux * halfWidth);
  cairo_close_path(cr);
  cairo_fill(cr);
}

DrawingOutcome WritePngOnly(DrawingFiles& files, int width, int height, const Painter& paint) {
  std::vector<PictureFile> pictures(1, {".png", {}});
  if (!RenderPng(width, height, paint, pictures[0].bytes, files.why)) {
    files.why = files.pathStem + ".png: " + files.why;
    return DrawingOutcome::NotWritten;
  }
  return WriteFiles(files, pictures);
}

DrawingOutcome WriteSvgAndPng(DrawingFiles& files, int width, int height, const Painter& paint) {
  std::vector<PictureFile> pictures = {{".svg", {}}, {".png", {}}};
  if (!RenderSvg(width, height, paint, pictures[0].bytes, files.why) ||
      !RenderPng(width, height, paint, pictures[1].bytes, files.why)) {
    files.why = files.pathStem + ": " + files.why;
    return DrawingOutcome::NotWritten;
  }
  return WriteFiles(files, pictures);
}

PictureTexts TextsOf(int width, int height, const Painter& paint) {
  PictureTexts texts{width, height, {}};
  TextBoxRecording recording;
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  PaintOnWhite(surface.get(), paint);
  texts.boxes = recording.Boxes();
  return texts;
}

}  // namespace morv::draw
