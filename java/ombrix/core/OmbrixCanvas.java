package ombrix.core;

public class OmbrixCanvas extends OmbrixComponent
{

    public OmbrixCanvas() {}

    public OmbrixCanvas(OmbrixModule module)
    {
        super(module);
    }

    /** A canvas of the given size in pixels on the module's panel. */
    public OmbrixCanvas(String name, String displayName, OmbrixModule module, int width, int height)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateImageGUIObject(moduleID, width, height);
    }

    /** Fills the whole canvas's pixels: red, green, blue, alpha (0-255) per pixel, rows top to bottom. */
    public void GetPixelData(int[] pixels) {}
    /**
     * Fills the pixels of the area from (left, top) to (right, bottom), exclusive, row by row from the array's start.
     * The host calls it when it paints the canvas (message thread); around it the module's Notify hears
     * Canvas_Painting with the area as a java.awt.Rectangle, then Canvas_Painted.
     */
    public void GetPixelDataRect(int[] pixels, int left, int top, int right, int bottom)
    {
        NotifyModule(OmbrixModule.ModuleNotifications.Canvas_Painting, 0.0, 0, 0, 0,
                     new java.awt.Rectangle(left, top, right - left, bottom - top));
        NotifyModule(OmbrixModule.ModuleNotifications.Canvas_Painted, 0.0, 0, 0, 0, null);
    }

    @Override
    public void SetHighDensity(boolean highDensity)
    {
        super.SetHighDensity(highDensity);
        _SetHighDensity(highDensity);
    }

    // @native-methods
}
