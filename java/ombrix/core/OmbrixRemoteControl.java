package ombrix.core;

public class OmbrixRemoteControl extends OmbrixComponent
{

    public OmbrixRemoteControl() {}

    public OmbrixRemoteControl(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
