-- SQL sample
/* customers with a large balance */
CREATE TABLE customer (
    id INTEGER PRIMARY KEY,
    name VARCHAR(30) NOT NULL
);
SELECT name, COUNT(*) AS n
  FROM customer
 WHERE balance > 1000 AND name LIKE 'A%'
 GROUP BY name;
