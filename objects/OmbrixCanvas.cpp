#include "objects/OmbrixCanvas.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    JNIEnv* CanvasEnv()
    {
        auto* engine = JavaEngine::GetExistingInstance();
        return engine != nullptr && engine->GetJavaVM() != nullptr ? engine->GetJNIEnv() : nullptr;
    }
}

OmbrixCanvas::OmbrixCanvas (OmbrixObjects* record, int width, int height)
    : OmbrixComponent (record, this)
{
    setImagePlacement (juce::RectanglePlacement::centred);
    MakeImage (width, height);
    wantsMouseNotifications = true;
    setViewportIgnoreDragFlag (true);
}

OmbrixCanvas::~OmbrixCanvas()
{
    DropImage();
    masterReference.clear();
}

bool OmbrixCanvas::IsUsableSize (juce::int64 width, juce::int64 height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Four ints a pixel, twice each way in high density, in one Java array.
    const juce::int64 limit = std::numeric_limits<jsize>::max();
    return width * 2 <= limit && height * 2 <= limit && (width * 2) * (height * 2) * 4 <= limit;
}

void OmbrixCanvas::MakeImage (int width, int height)
{
    imageWidth = juce::jmax (0, width);
    imageHeight = juce::jmax (0, height);
    image = imageWidth > 0 && imageHeight > 0 ? juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true)
                                              : juce::Image();
    setImage (image);
    if (auto* engine = JavaEngine::GetExistingInstance())
    {
        if (auto* env = CanvasEnv())
        {
            if (jintArray local = env->NewIntArray ((jsize) ((juce::int64) imageWidth * imageHeight * 4)))
            {
                pixelArray = (jintArray) env->NewGlobalRef (local);
                env->DeleteLocalRef (local);
            }
            else
            {
                engine->CheckException (env);
            }
        }
    }
}

void OmbrixCanvas::DropImage()
{
    image = juce::Image();
    setImage (image);
    if (pixelArray != nullptr)
        if (auto* env = CanvasEnv())
            env->DeleteGlobalRef (pixelArray);
    pixelArray = nullptr;
}

void OmbrixCanvas::SetHighDensity (bool hd, bool force)
{
    if (hd != highDensity || force)
    {
        DropImage();
        if (hd != highDensity)
        {
            auto position = getPosition();
            setTopLeftPosition (hd ? position * 2 : juce::Point<int> (position.x / 2, position.y / 2));
        }
        MakeImage (hd ? getWidth() * 2 : getWidth(), hd ? getHeight() * 2 : getHeight());
    }
    highDensity = hd;
    setTransform (juce::AffineTransform::scale (hd ? 0.5f : 1.0f));
}

void OmbrixCanvas::SetSize (int width, int height)
{
    setBounds (getX(), getY(), width, height);
    SetHighDensity (highDensity, true);
    if (highDensity)
        setBounds (getX(), getY(), width * 2, height * 2);
}

void OmbrixCanvas::SetPosition (int x, int y)
{
    const int scale = highDensity ? 2 : 1;
    setBounds (x * scale, y * scale, getWidth(), getHeight());
}

juce::uint32 OmbrixCanvas::ToPremultipliedArgb (jint red, jint green, jint blue, jint alpha) noexcept
{
    const auto a = (juce::uint32) (alpha & 0xff);
    auto scaled = [a] (jint c) { return ((a * (juce::uint32) (c & 0xff) + 127) >> 8) & 0xff; };
    return a << 24 | scaled (red) << 16 | scaled (green) << 8 | scaled (blue);
}

void OmbrixCanvas::FetchPixels (juce::Rectangle<int> area)
{
    auto* engine = JavaEngine::GetExistingInstance();
    auto* env = CanvasEnv();
    if (engine == nullptr || env == nullptr || javaPeer == nullptr || pixelArray == nullptr)
        return;

    engine->CallVoidMethod (javaPeer, pixelRectMethod, pixelArray, (jint) area.getX(), (jint) area.getY(),
                            (jint) area.getRight(), (jint) area.getBottom());

    // The image may be smaller than the component until it is made again.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;
    const auto available = (juce::int64) env->GetArrayLength (pixelArray);
    if ((juce::int64) area.getWidth() * area.getHeight() * 4 > available)
        return;
    jint* pixels = env->GetIntArrayElements (pixelArray, nullptr);
    if (pixels == nullptr)
    {
        engine->CheckException (env);
        return;
    }
    {
        juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      juce::Image::BitmapData::writeOnly);
        const jint* source = pixels;
        const bool wholeImage = area == image.getBounds() && data.lineStride == data.width * data.pixelStride;
        if (wholeImage)
        {
            auto* target = reinterpret_cast<juce::uint32*> (data.data);
            for (int i = 0, n = area.getWidth() * area.getHeight(); i < n; ++i, source += 4)
                target[i] = ToPremultipliedArgb (source[0], source[1], source[2], source[3]);
        }
        else
        {
            for (int row = 0; row < area.getHeight(); ++row)
            {
                auto* target = reinterpret_cast<juce::uint32*> (data.getLinePointer (row));
                for (int column = 0; column < area.getWidth(); ++column, source += 4)
                    target[column] = ToPremultipliedArgb (source[0], source[1], source[2], source[3]);
            }
        }
    }
    env->ReleaseIntArrayElements (pixelArray, pixels, JNI_ABORT);
}

void OmbrixCanvas::paint (juce::Graphics& g)
{
    if (pixelRectMethod != nullptr)
    {
        auto area = g.getClipBounds().getIntersection (getLocalBounds());
        if (area.isEmpty())
            area = {};
        FetchPixels (area);
    }
    g.setOpacity (1.0f);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

bool OmbrixCanvas::hitTest (int, int)
{
    if (globals != nullptr && globals->cabinetManager != nullptr)
        if (auto* cables = CabinetMgr::Of (globals)->GetCableMgr())
            if (cables->IsDraggingCable())
                repaint();
    return true;
}

void OmbrixCanvas::mouseMove (const juce::MouseEvent& e) { NotifyJavaMouseMove (e); }
void OmbrixCanvas::mouseDrag (const juce::MouseEvent& e) { NotifyJavaMouseMove (e); }
void OmbrixCanvas::mouseExit (const juce::MouseEvent& e) { NotifyJavaMouseExit (e); }
void OmbrixCanvas::mouseDown (const juce::MouseEvent& e) { NotifyJavaMouseDown (e); }
void OmbrixCanvas::mouseUp (const juce::MouseEvent& e) { NotifyJavaMouseUp (e); }
void OmbrixCanvas::mouseDoubleClick (const juce::MouseEvent& e) { NotifyJavaDoubleClick (e); }
