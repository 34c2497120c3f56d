import java.util.function.IntUnaryOperator;

// Steps into calls that pass through the platform's own code: a string
// concatenation (an invokedynamic call), a lambda through a functional
// interface, a method whose result is concatenated.
public class Stepping
{
    String name;

    Stepping (String name) { this.name = name; }        // @ctor-start

    static String Label (int n)
    {
        return "n=" + n;                                // @label-body
    }

    public static void main (String[] args)
    {
        int n = 4;
        Stepping made = new Stepping ("item " + n);     // @concat-new
        IntUnaryOperator twice = v -> v * 2;            // @lambda-body
        int m = twice.applyAsInt (n);                   // @lambda-call
        String text = Label (m) + "!";                  // @label-call
        System.out.println ("Stepping done " + made.name + " " + text);
    }
}
