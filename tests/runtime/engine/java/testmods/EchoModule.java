package testmods;
import ombrix.core.*;

public class EchoModule extends OmbrixModule
{
    public String lastText = "";

    public EchoModule(long id, OmbrixObjects objects)
    {
        super(id, objects);
        width = 5;
    }

    @Override
    public void Initialize()
    {
        lastText = new Helper().Greeting();
        Log("initialized " + moduleID);
    }

    public boolean Yes() { return true; }

    public boolean Fail()
    {
        throw new IllegalStateException("outer", new IllegalArgumentException("inner"));
    }

    public String GetLastText() { return lastText; }

    public String Plain() { throw new UnsupportedOperationException("plain"); }

    // Two throwables, each the other's cause.
    public boolean Looping()
    {
        IllegalStateException first = new IllegalStateException("first");
        IllegalArgumentException second = new IllegalArgumentException("second", first);
        first.initCause(second);
        throw first;
    }
}

class Helper
{
    String Greeting() { return "hello from helper"; }
}
