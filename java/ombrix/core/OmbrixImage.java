package ombrix.core;

public class OmbrixImage extends OmbrixComponent
{
    public enum AnimationMode { Forward, Backward, ForwardAndBack, BackAndForth }

    public OmbrixImage() {}

    public OmbrixImage(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
