package editorfix;

// An interface with default and static methods, and classes that implement it.
public interface Shapes
{
    double Area();

    default String Describe()
    {
        return "area " + Area();
    }

    static Shapes Unit()
    {
        return new Square(1.0);
    }
}

abstract class Polygon implements Shapes, Comparable<Polygon>
{
    abstract int Corners();

    public int compareTo(Polygon other)
    {
        return Corners() - other.Corners();
    }
}

class Square extends Polygon
{
    final double side;
    private static final int[][] EDGES = { { 0, 1 }, { 1, 2 } };

    Square(double side)
    {
        this.side = side;
    }

    public double Area()
    {
        return side * side;
    }

    int Corners()
    {
        return EDGES.length + 2;
    }

    double[] Sides(int count)
    {
        double[] all = new double[count];
        for (int i = 0; i < count; i++)
        {
            all[i] = side;
        }
        return all;
    }
}
