-- Haskell sample
module Main where

import Data.List (sort)

{- square every number -}
squares :: [Int] -> [Int]
squares xs = map (\x -> x * x) xs

main :: IO ()
main = do
  let name = "world"
  putStrLn ("Hello " ++ name ++ [' ', '!'])
  print (sort (squares [3, 1, 2]))
