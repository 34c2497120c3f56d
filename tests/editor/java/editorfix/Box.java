package editorfix;

import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Generic classes and members, with type arguments closed by separate
// brackets where they nest.
public class Box<T> implements Comparable<Box<T> >
{
    private T item;
    Map<String,List<T> > index = new HashMap<String,List<T> >();
    int[] sizes = new int[5], spare;

    public Box(T item)
    {
        this.item = item;
    }

    public int compareTo(Box<T> other)
    {
        return 0;
    }

    T Get()
    {
        return item;
    }

    static class Pair<K, V> extends Box<K>
    {
        V second;

        Pair(K first, V second)
        {
            super(first);
            this.second = second;
        }

        Map<K,V> AsMap(Map<K,V> into)
        {
            into.put(Get(), second);
            return into;
        }
    }
}
