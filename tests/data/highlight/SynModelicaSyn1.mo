// Modelica sample
model Pendulum "a simple pendulum"
  parameter Real L = 1.0 "length";
  constant Real g = 9.81;
  Real phi(start = 0.5), w;
  /* the equations */
equation
  der(phi) = w;
  der(w) = -g / L * sin(phi);
end Pendulum;
