#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

// A pixel canvas on a module's panel. It pulls its pixels from Java when it
// paints: the Java peer fills an int array the canvas owns (red, green, blue,
// alpha per pixel) for the area being painted, and the canvas turns them
// into its image. In high density the image has twice the pixels each way
// and shows at the same size on the panel.
class OmbrixCanvas : public juce::ImageComponent,
                     public OmbrixComponent
{
public:
    // The sizes must be positive and small enough for the pixel array; the
    // create native checks them (IsUsableSize).
    OmbrixCanvas (OmbrixObjects* record, int width, int height);
    ~OmbrixCanvas() override;

    // Whether a width and height from Java make a canvas (and pixel array)
    // that can exist.
    static bool IsUsableSize (juce::int64 width, juce::int64 height);

    void SetHighDensity (bool highDensity, bool force);
    bool IsHighDensity() const noexcept { return highDensity; }
    juce::Image GetImage() const { return image; }
    jintArray GetPixelArray() const noexcept { return pixelArray; }
    int GetImageWidth() const noexcept { return imageWidth; }
    int GetImageHeight() const noexcept { return imageHeight; }

    // Looked up once the Java peer is bound.
    jmethodID pixelDataMethod = nullptr;
    jmethodID pixelRectMethod = nullptr;

    // The premultiplied ARGB pixel of four ints of the pixel array.
    static juce::uint32 ToPremultipliedArgb (jint red, jint green, jint blue, jint alpha) noexcept;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void SetPosition (int x, int y) override;
    void SetSize (int width, int height) override;

private:
    void MakeImage (int width, int height);
    void DropImage();
    // Asks Java for the pixels of the area and writes them into the image.
    void FetchPixels (juce::Rectangle<int> area);

    juce::Image image;
    int imageWidth = 0;
    int imageHeight = 0;
    bool highDensity = false;
    jintArray pixelArray = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixCanvas)
    JUCE_DECLARE_NON_COPYABLE (OmbrixCanvas)
};
