package editorfix;

public enum Palette
{
    Red (255, 0, 0),
    Green (0, 255, 0),
    Blue (0, 0, 255);

    private final int r, g, b;

    Palette(int r, int g, int b)
    {
        this.r = r;
        this.g = g;
        this.b = b;
    }

    public int Packed()
    {
        return (r << 16) | (g << 8) | b;
    }
}
