// The program the debugger views are tested on: a module-like object with a
// superclass, and a method whose locals hold arrays of the sizes the views
// cut into chunks. It stops twice at "@views-stop" (the arrays grow or shrink
// between the stops) and once in another method at "@views-other".
public class Views extends ViewsBase
{
    static class Empty { }

    int b = 2;
    int A = 1;

    void run (int round)
    {
        int[] hundredTwenty = new int[120 + round * 10];
        for (int n = 0; n < hundredTwenty.length; ++n)
            hundredTwenty[n] = n + round;
        int[] sixty = new int[60];
        int[] none = new int[0];
        int[] thirty = new int[30 + round * 10];
        int[] shrinking = new int[120 - round * 65];
        int[] shrunk = new int[60 - round * 40];
        String text = "hello";
        String lines = "first\nsecond";
        String huge = "x".repeat (1000000);
        Empty nothing = new Empty();
        int b = 1, A = 2, a = 3;
        A += round;
        int stop = b + a + A + sixty.length + none.length + thirty.length + text.length() + lines.length() + huge.length();   // @views-stop
        System.out.println ("views " + stop + nothing);
    }

    void other()
    {
        int x = 5;
        System.out.println ("other " + x);   // @views-other
    }

    public static void main (String[] args)
    {
        Views views = new Views();
        views.run (0);
        views.run (1);
        views.other();
    }
}

class ViewsBase
{
    protected long inherited = 9;
}
