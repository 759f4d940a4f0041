#pragma once
// One line of text set in a TrueType font. Content size is the text's size in the font;
// anchored at its centre. The picture of the text is made once per (font, size, text) and
// shared by the labels that show it; when the last of them shows another text or goes, the
// picture goes too, so a clock that counts for hours keeps one picture, not one per second.
// Changing the text to the one already shown does nothing.

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace q2d {

class Label : public Node {
  public:
    // Never null: a font that cannot be read logs one line (once per file) and the label draws
    // nothing.
    static RefPtr<Label> create(const std::string& text, const std::string& fontFile,
                                float fontSize);
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    Texture* texture() const { return texture_.get(); }

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

    // Loads ahead what labels in this font and size will need to show text made of
    // `characters` (a count's digits, say), so that the first of them does not (see
    // FontRasterizer::prepare).
    static void prepareGlyphs(const std::string& fontFile, float fontSize,
                              const std::string& characters);

    // Drops shared text pictures that no label shows; clear() drops them all.
    static void purgeCache();
    static void clearCache();
    // Text pictures held for sharing right now.
    static size_t cachedPictureCount();

  protected:
    Label() = default;
    ~Label() override;

  private:
    void rebuild();
    // Lets go of the picture shown, and of its cache entry if no other label shows it.
    void releaseTexture();
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    RefPtr<Texture> texture_;
};

}  // namespace q2d
