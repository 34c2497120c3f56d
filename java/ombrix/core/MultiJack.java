package ombrix.core;

public class MultiJack extends OmbrixComponent
{

    public MultiJack() {}

    public MultiJack(OmbrixModule module)
    {
        super(module);
    }

    // @native-methods
}
