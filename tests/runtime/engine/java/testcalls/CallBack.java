package testcalls;

// Reaches a native of the test program on the thread the test chooses: the
// thread that called into Java, or one that Java starts.
public class CallBack implements Runnable
{
    private native void Answer();

    public CallBack() {}

    public CallBack(boolean answer)
    {
        if (answer)
            Answer();
    }

    public boolean Yes() { return true; }

    public void Throw() { throw new IllegalStateException("thrown"); }

    public void AnswerHere() { Answer(); }

    public void AnswerOnJavaThread() throws InterruptedException
    {
        Thread thread = new Thread(this);
        thread.start();
        thread.join();
    }

    @Override
    public void run() { Answer(); }
}
