package ombrix.core;

public class OmbrixKeyboard extends OmbrixComponent
{

    public OmbrixKeyboard() {}

    public OmbrixKeyboard(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
