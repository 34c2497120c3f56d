// The program the debugger benchmark stops again and again: a method with a
// handful of locals of the usual kinds, called in a loop.
public class BenchTarget
{
    static int work (int round)
    {
        int count = round % 100;
        long total = round * 3L;
        double ratio = round / 7.0;
        boolean even = (round & 1) == 0;
        String name = "round " + round;
        int[] values = new int[20];
        values[round % 20] = round;
        Object marker = values;
        char letter = (char) ('a' + round % 26);
        return count + (int) total + (int) ratio + (even ? 1 : 0) + name.length() + values.length + letter
               + (marker != null ? 1 : 0);   // @bench-stop
    }

    public static void main (String[] args) throws Exception
    {
        int sum = 0;
        for (int round = 0; ; ++round)
        {
            sum += work (round);
            if (round % 1000 == 999)
                Thread.sleep (1);
        }
    }
}
