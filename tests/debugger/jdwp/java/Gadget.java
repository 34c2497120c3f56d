// A module-like class for the class tab and the value texts: its fields hold
// an int, a double, a String, an int array of 100, an object with fields and
// null references. It stops in a method of its own ("@gadget-own"), in a
// method of a nested class ("@gadget-nested") and in a static method
// ("@gadget-static").
public class Gadget extends GadgetBase
{
    static class Knob
    {
        int turns = 3;
        String label = "gain";
        Knob next;
    }

    class Inner
    {
        int depth = 1;

        void work()
        {
            int local = depth;
            System.out.println ("inner " + local);   // @gadget-nested
        }
    }

    int count = 42;
    double level = 0.5;
    String name = "gadget";
    int[] samples = new int[100];
    Knob knob = new Knob();
    Knob nothing;
    int[] noArray;

    void process()
    {
        Knob missing = null;
        int[] none = null;
        Knob here = knob;
        System.out.println ("process " + count + missing + none + here.turns);   // @gadget-own
    }

    static void helper()
    {
        int x = 1;
        System.out.println ("static " + x);   // @gadget-static
    }

    public static void main (String[] args)
    {
        Gadget gadget = new Gadget();
        for (int i = 0; i < gadget.samples.length; ++i)
            gadget.samples[i] = i * 2;
        gadget.process();
        gadget.new Inner().work();
        helper();
    }
}

class GadgetBase
{
    protected int version = 7;
}
