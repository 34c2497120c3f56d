package editorfix;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;

// Classes inside classes and methods, and the parameter and return types
// the outline shows for them.
public class Nesting
{
    private int count = 0;
    static String label, other;
    public double[] samples = new double[4];
    protected int hidden;
    static Nesting shared;

    static
    {
        int seed = 7;
        label = "start" + seed;
    }

    public Nesting()
    {
        count = 1;
    }

    public Nesting(int start, String name)
    {
        count = start + name.length();
    }

    static class Inner
    {
        private long value;

        Inner(long v)
        {
            value = v;
        }

        long Get()
        {
            return value;
        }

        class Deeper
        {
            int depth;

            int Depth()
            {
                return depth + (int) value;
            }
        }
    }

    class Member
    {
        Member()
        {
            count++;
        }

        void Touch()
        {
            count++;
        }
    }

    interface Listener
    {
        void Changed(int what);

        default void Reset()
        {
            Changed(0);
        }
    }

    void Start()
    {
        class Local
        {
            int Twice(int x)
            {
                return x * 2;
            }
        }
        Runnable r = new Runnable()
        {
            public void run()
            {
                count += new Local().Twice(count);
            }
        };
        r.run();
    }

    void Stop()
    {
        class Local
        {
            void Clear()
            {
                count = 0;
            }
        }
        new Local().Clear();
    }

    List<String> Names(Map<String,Integer> table, int[][] grid)
    {
        return new ArrayList<String>(table.keySet());
    }

    int Sum(int[] a[], String b)
    {
        return a.length + b.length();
    }

    <T> T Identity(T value)
    {
        return value;
    }

    List<Map<String,Integer> > Spaced()
    {
        return null;
    }

    void ThrowsSimple() throws IllegalStateException, RuntimeException
    {
        Runnable later = () -> count++;
        later.run();
    }

    // A local class may bear the name of the method that declares it.
    void Marker()
    {
        class Marker
        {
            int Mark()
            {
                return count + 1;
            }
        }
        count = new Marker().Mark();
    }
}
