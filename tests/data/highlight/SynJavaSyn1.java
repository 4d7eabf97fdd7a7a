// Java sample
package demo;

import java.util.List;

/** A greeting. */
public class Hello {
    private static final int COUNT = 42;

    public static void main(String[] args) {
        String name = "world";
        char bang = '!';
        System.out.println("Hello " + name + bang + COUNT);
    }
}
