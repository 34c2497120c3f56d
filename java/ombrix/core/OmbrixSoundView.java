package ombrix.core;

public class OmbrixSoundView extends OmbrixComponent
{

    public OmbrixSoundView() {}

    public OmbrixSoundView(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
