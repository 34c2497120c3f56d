package testmods;
import ombrix.core.*;

public class BrokenModule extends OmbrixModule
{
    public BrokenModule(long id, OmbrixObjects objects)
    {
        super(id, objects);
        throw new RuntimeException("cannot build", new java.io.IOException("disk"));
    }
}
