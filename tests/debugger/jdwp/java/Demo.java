// The program the debugger tests stop and step. Lines the tests aim at carry a
// marker comment "@name"; the tests find them by the marker, so lines may move.
public class Demo
{
    static int twice (int value)
    {
        int result = value * 2;                 // @twice-body
        return result;
    }

    public static void main (String[] args) throws Exception
    {
        int i = 3;                              // @main-first
        String s = "abc";                       // @main-second

        // a line without code                  @main-comment
        int j = twice (i);                      // @main-call
        LateLoaded late = new LateLoaded();     // @main-late
        int k = late.work (j) + s.length();
        System.out.println ("Demo done " + k);  // @main-end
    }
}

// Loaded only when main reaches it, long after the debugger connected.
class LateLoaded
{
    int work (int value)
    {
        int sum = value + 1;                    // @late-body
        return sum;
    }
}
