/*
 * Builds skin files in a throwaway folder and registers that folder with the shared
 * ResourceManager, so a skin can name its pictures by bare file name. The string and PNG builders
 * keep no state; a Folder writes their output to disk. It must outlive whatever still uses the
 * store, because its destructor deletes the ResourceManager instance.
 */
#pragma once

#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"

// Small skin files made on the spot: PNG states drawn in flat colours and
// SVG states written as text, in a folder the resource store searches.
namespace SkinFixtures
{
    inline juce::MemoryBlock FlatPng (juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        // The temporary Graphics ends with this statement, so drawing is finished before the image
        // is encoded.
        juce::Graphics (image).fillAll (colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // Expects rgb as hex digits without the leading '#', such as "0000ff". The viewBox repeats the
    // pixel size, so the rectangle covers the whole picture.
    inline juce::String FlatSvg (const juce::String& rgb, int width, int height)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (width) + "\" height=\""
             + juce::String (height) + "\" viewBox=\"0 0 " + juce::String (width) + " " + juce::String (height)
             + "\"><rect x=\"0\" y=\"0\" width=\"" + juce::String (width) + "\" height=\"" + juce::String (height)
             + "\" fill=\"#" + rgb + "\"/></svg>";
    }

    struct Folder
    {
        Folder()
        {
            // A random 64-bit suffix keeps folders of different fixtures apart.
            folder = TestSupport::GetTestRoot().getChildFile ("skins-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
            folder.createDirectory();
            ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
        }
        ~Folder()
        {
            // Runs after a derived fixture's members are destroyed, so resource references held
            // there are released first.
            ResourceManager::DeleteInstance();
            folder.deleteRecursively();
        }
        juce::File WritePng (const juce::String& name, juce::Colour colour, int w, int h)
        {
            auto file = folder.getChildFile (name);
            // Both temporaries live until the call returns; pointer and size come from separate
            // encodings of the same picture.
            file.replaceWithData (FlatPng (colour, w, h).getData(), FlatPng (colour, w, h).getSize());
            return file;
        }
        juce::File WriteText (const juce::String& name, const juce::String& text)
        {
            auto file = folder.getChildFile (name);
            // Lets name contain a subfolder.
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }
        juce::File folder;
    };

    // 32 hex digits from a small number.
    inline juce::String Id (int n)
    {
        // Id (0xa1) gives thirty zeros followed by "a1".
        return juce::String::toHexString (n).paddedLeft ('0', 32);
    }

    // A knob skin: "knobBack" with a PNG normal state and an SVG disabled
    // state, "knobTop" with an SVG normal state.
    inline juce::String KnobSkinXml (const juce::String& extraRootAttributes = " defaultSize=\"23,23\"")
    {
        // The extra attributes directly follow a closing quote, so they must begin with a space.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<skin ID=\"" + Id (0x5111) + "\" Name=\"Test Knob\" type=\"KNOB\"" + extraRootAttributes + ">"
               "<Sections>"
               "<knobBack>"
               "<normal ID=\"" + Id (0xa1) + "\" Type=\"image\" Data=\"back.png\"/>"
               "<disabled ID=\"" + Id (0xa2) + "\" Type=\"image\" Data=\"back-disabled.svg\"/>"
               "</knobBack>"
               "<knobTop><normal ID=\"" + Id (0xa3) + "\" Type=\"image\" Data=\"top.svg\"/></knobTop>"
               "</Sections></skin>";
    }

    // File names here must match the Data attributes in KnobSkinXml. Red, blue and green tell the
    // three states apart.
    inline void WriteKnobSkin (Folder& f, const juce::String& extraRootAttributes = " defaultSize=\"23,23\"")
    {
        f.WritePng ("back.png", juce::Colour (0xffff0000), 20, 20);
        f.WriteText ("back-disabled.svg", FlatSvg ("0000ff", 20, 20));
        f.WriteText ("top.svg", FlatSvg ("00ff00", 10, 10));
        f.WriteText ("knob.skin", KnobSkinXml (extraRootAttributes));
    }
}
