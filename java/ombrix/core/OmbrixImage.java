package ombrix.core;

public class OmbrixImage extends OmbrixComponent
{
    public enum AnimationMode { Forward, Backward, ForwardAndBack, BackAndForth }

    public OmbrixImage() {}

    public OmbrixImage(OmbrixModule module)
    {
        super(module);
    }

    public OmbrixImage(String name, String displayName, OmbrixModule module, boolean animated)
    {
        super(module);
        componentName = name;
        this.displayName = displayName;
        CreateImageGUIObject(moduleID, animated);
    }

    // @native-methods
}
