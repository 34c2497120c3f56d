package editorfix;

import java.util.List;
import java.util.Map;

// Declarations written in ways the outline does not follow.
public class Unrecognised
{
    java.util.List<String> Qualified()
    {
        return null;
    }

    List<Map<String,Integer>> Closed()
    {
        return null;
    }

    void Varargs(String... names)
    {
        names[0] = "";
    }

    void Fixed(final int x)
    {
        Fixed(x + 1);
    }

    void Throws() throws java.io.IOException
    {
        throw new java.io.IOException();
    }

    double Wildcard(List<? extends Number> values)
    {
        return values.get(0).doubleValue();
    }

    abstract static class Shape
    {
        abstract double Area();

        synchronized int Sides()
        {
            return 0;
        }
    }

    static class Bounded<T extends Number>
    {
        T held;

        T Held()
        {
            return held;
        }
    }
}
