// The program whose values the debugger tests read while it stands at the
// line marked "@values-stop": locals of every kind, a string, an enum
// constant, arrays, objects with a superclass and a nested class, static
// fields (a number, an object and a null reference), and a second thread that
// waits.
public class Values
{
    enum Colour { RED, GREEN, BLUE }

    static class Base
    {
        protected long baseCount = 11;
    }

    static class Holder extends Base
    {
        static int instances = 1;
        static Base shared = new Base();
        static Holder spare;
        private final int[] numbers = { 4, 5, 6 };
        Colour shade = Colour.BLUE;
        String title = "held";
        Holder next;
    }

    class Inner
    {
        int depth = 7;

        // Reaches the enclosing object, so the compiler keeps its made-up
        // field for it.
        int outerOwn() { return own; }
    }

    int own = 5;

    public static void main (String[] args) throws Exception
    {
        byte smallByte = 0x7f;
        byte highByte = (byte) 0x80;
        char letter = 'A';
        short negativeShort = -5;
        int i = 3;
        long lowest = Long.MIN_VALUE;
        int lowestInt = Integer.MIN_VALUE;
        float tenth = 0.1f;
        double huge = 1e20;
        boolean yes = true;
        String s = "abc";
        String nothing = null;
        Colour c = Colour.RED;
        long[] arr = new long[120];
        for (int n = 0; n < arr.length; ++n)
            arr[n] = n * 10L;
        int[][] grid = new int[3][4];
        grid[1][2] = 12;
        int[] big = new int[2500];
        for (int n = 0; n < big.length; ++n)
            big[n] = n;
        String[] words = { "one", "two" };
        Holder holder = new Holder();
        Values self = new Values();
        Inner inner = self.new Inner();

        Thread worker = new Thread (() -> {
            try { Thread.sleep (60000); } catch (InterruptedException e) { }
        }, "worker");
        worker.setDaemon (true);
        worker.start();
        while (worker.getState() != Thread.State.TIMED_WAITING)
            Thread.yield();

        int stop = i + inner.depth + holder.numbers.length;   // @values-stop
        System.out.println ("Values done " + stop + s + c + arr.length + grid.length + big.length + words.length
                            + smallByte + highByte + letter + negativeShort + lowest + lowestInt + tenth + huge + yes + nothing);
    }
}

// Runs until the test has paused it; compiled once without debug information
// to show a method with neither line nor variable table.
class Idle
{
    static int spin (int n)
    {
        return n * 3 % 1000;
    }

    public static void main (String[] args) throws Exception
    {
        int n = 1;
        for (int round = 0; round < 3000; ++round)
        {
            n = spin (n);
            Thread.sleep (10);
        }
        System.out.println ("Idle done " + n);
    }
}
